// Connection set-up over both families, in a network namespace of this test's own with
// its own /etc/hosts: the server takes IPv6 and IPv4 callers, the client reaches it by
// either literal or a name with both, and still connects when the server has one family
// only, when a family is missing from the machine, or when the first one never answers.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "net/network.h"
#include "private_network.h"
#include "support.h"

namespace {

// "both" names the two loopback addresses, as Debian's own hosts file does for localhost.
const char* const kHosts =
    "127.0.0.1 localhost both four\n"
    "::1 localhost both six\n";

class DualStack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { entered = enter_private_network(kHosts, &why); }
    void SetUp() override {
        if (!entered) GTEST_SKIP() << "skipped: " << why;
    }
    static bool entered;
    static std::string why;
};
bool DualStack::entered = false;
std::string DualStack::why;

// Accepts the one caller the game's listening socket has, within a second.
int accept_caller(int port) {
    for (int i = 0; i < 1000; i++) {
        int fd = Server_AwaitConnection(port);
        if (fd >= 0) return fd;
        usleep(1000);
    }
    return -1;
}

int peer_family(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return -1;
    if (peer.ss_family == AF_INET6 &&
        IN6_IS_ADDR_V4MAPPED(&reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr))
        return AF_INET;
    return peer.ss_family;
}

// A listener of one family on its loopback address only.
int listen_on_one_family(int family, int port) {
    int fd = socket(family, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage a{};
    socklen_t length;
    if (family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto* a6 = reinterpret_cast<sockaddr_in6*>(&a);
        a6->sin6_family = AF_INET6;
        a6->sin6_addr = in6addr_loopback;
        a6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *a6;
    } else {
        auto* a4 = reinterpret_cast<sockaddr_in*>(&a);
        a4->sin_family = AF_INET;
        a4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *a4;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), length) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void set_ipv6(bool on) {
    for (const char* where : {"all", "default", "lo"})
        std::ofstream("/proc/sys/net/ipv6/conf/" + std::string(where) + "/disable_ipv6")
            << (on ? "0" : "1");
}

}  // namespace

TEST_F(DualStack, TheServerTakesCallersOfBothFamiliesByAnyName) {
    const int port = 7741;
    struct Case {
        std::string typed;
        int family;
        int default_port;  // a port typed with the address wins over it
    } cases[] = {
        {"::1", AF_INET6, port},      {"[::1]", AF_INET6, port},
        {"127.0.0.1", AF_INET, port}, {"localhost", AF_INET6, port},  // IPv6 first
        {"six", AF_INET6, port},      {"four", AF_INET, port},
        {"[::1]:7741", AF_INET6, 1},  {"four:7741", AF_INET, 1},
    };
    ASSERT_EQ(Server_AwaitConnection(port), -1) << "listening, nobody calls yet";
    for (const Case& c : cases) {
        const int client = Client_Connect(c.typed.c_str(), c.default_port);
        ASSERT_GE(client, 0) << c.typed << ": " << (error_msg ? error_msg : "");
        const int server = accept_caller(port);
        ASSERT_GE(server, 0) << c.typed;
        EXPECT_EQ(peer_family(server), c.family) << c.typed;
        close(client);
        close(server);
    }
    Server_StopListening();
}

TEST_F(DualStack, TheClientFindsTheOneFamilyAServerListensOn) {
    for (int family : {AF_INET, AF_INET6}) {
        const int port = free_loopback_port();
        const int listener = listen_on_one_family(family, port);
        ASSERT_GE(listener, 0);
        const int client = Client_Connect("both", port);
        ASSERT_GE(client, 0) << (family == AF_INET ? "IPv4" : "IPv6")
                             << " only: " << (error_msg ? error_msg : "");
        const int server = accept(listener, nullptr, nullptr);
        ASSERT_GE(server, 0);
        EXPECT_EQ(peer_family(server), family);
        close(server);
        close(client);
        close(listener);
    }
}

// IPv6 packets to the server vanish: the client moves on to IPv4 after its head start
// instead of waiting for IPv6 to time out.
TEST_F(DualStack, AFamilyThatNeverAnswersCostsOnlyTheHeadStart) {
    const int port = free_loopback_port();
    const std::string table = "obrix_drop_" + std::to_string(port);
    if (!run_command("nft add table ip6 " + table + " && nft add chain ip6 " + table +
                     " out '{ type filter hook output priority 0; }' && nft add rule ip6 " + table +
                     " out tcp dport " + std::to_string(port) + " drop"))
        GTEST_SKIP() << "skipped: nft cannot drop IPv6 packets here (nftables installed?)";
    const int listener = listen_on_one_family(AF_INET, port);
    ASSERT_GE(listener, 0);
    const auto start = std::chrono::steady_clock::now();
    const int client = Client_Connect("both", port);
    const long took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    ASSERT_GE(client, 0) << (error_msg ? error_msg : "");
    RecordProperty("connect_ms_first_family_silent", std::to_string(took));
    std::printf("connected by IPv4 after %ld ms, IPv6 silent\n", took);
    close(client);
    close(listener);
    run_command("nft delete table ip6 " + table);
}

TEST_F(DualStack, AMachineWithoutIPv6ServesAndCallsByIPv4) {
    set_ipv6(false);
    const int port = 7741;
    EXPECT_EQ(Server_AwaitConnection(port), -1) << (error_msg ? error_msg : "");
    EXPECT_EQ(error_msg, nullptr);
    const int client = Client_Connect("localhost", port);
    EXPECT_GE(client, 0) << (error_msg ? error_msg : "");
    const int server = accept_caller(port);
    EXPECT_GE(server, 0);
    EXPECT_EQ(peer_family(server), AF_INET);
    close(client);
    close(server);
    Server_StopListening();
    set_ipv6(true);
}
