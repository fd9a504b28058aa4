/*
 * Moves the calling process into fresh network and mount namespaces, brings loopback up there and
 * bind-mounts a temporary file holding the given hosts text over /etc/hosts, so name lookups in
 * this process see only those entries. Each step that fails stops the sequence and returns false
 * with `why` naming the step and the system's error text; run_command is a separate helper that
 * runs a shell command and reports success.
 */
#include "private_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno; returning false lets callers return its result directly.
bool fail_with(std::string* why, const std::string& what) {
    *why = what + ": " + std::strerror(errno);
    return false;
}

bool loopback_up() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and IFF_UP is added to them, so lo's other flags are kept; if the
    // read fails the write is skipped.
    bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return ok;
}

}  // namespace

bool enter_private_network(const std::string& hosts, std::string* why) {
    // Both namespaces are created in one call; a new network namespace starts with only the
    // loopback interface, and it is down.
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return fail_with(why, "no network namespace of our own (run as root)");
    // Mounts made from here on stay in this process's mount namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail_with(why, "cannot make the mounts private");
    // mkstemp replaces the trailing XXXXXX with a unique name and creates the file.
    char path[] = "/tmp/obrix-hosts-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return fail_with(why, "cannot write a hosts file");
    close(fd);
    std::ofstream(path) << hosts;
    const bool bound = mount(path, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
    unlink(path);  // the bind mount keeps the file while this process lives
    if (!bound) return fail_with(why, "cannot put a hosts file in place");
    if (!loopback_up()) return fail_with(why, "cannot bring up loopback");
    return true;
}

bool run_command(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system gives -1 when no shell could be started; a command killed by a signal or exiting
    // non-zero also counts as failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
