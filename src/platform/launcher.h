// Leaving the program: the handheld hands the console back to its launcher.
#pragma once

// On the handheld, replaces the process with the console's launcher and returns only if
// that fails; on a desktop it returns at once and the program simply ends.
void hand_back_console();
