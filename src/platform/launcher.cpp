#include "platform/launcher.h"

#include <unistd.h>

#ifdef OBRIX_HANDHELD
void hand_back_console() {
    const char* const directory = "/usr/gp2x";
    const char* const launcher = "/usr/gp2x/gp2xmenu";
    if (chdir(directory) == 0) execl(launcher, launcher, static_cast<char*>(nullptr));
}
#else
void hand_back_console() {}
#endif
