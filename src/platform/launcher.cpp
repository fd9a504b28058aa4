#include "platform/launcher.h"

#include <unistd.h>

#include <cstdio>

#include "platform/behaviour.h"

void hand_back_to(const Launcher& launcher) {
    // The new program gets the process but not what its buffers still hold.
    std::fflush(nullptr);
    if (chdir(launcher.folder) == 0)
        execl(launcher.program, launcher.program, static_cast<char*>(nullptr));
}

void hand_back_console() {
    if (Platform.hands_back_to_launcher) hand_back_to({"/usr/gp2x", "/usr/gp2x/gp2xmenu"});
}
