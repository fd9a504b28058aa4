// Leaving the program: the handheld hands the console back to its launcher.
#pragma once

// A program that takes the console over, started from its own folder.
struct Launcher {
    const char* folder;
    const char* program;
};

// Replaces the process with `launcher`, run from its folder; returns only if that fails.
void hand_back_to(const Launcher& launcher);

// On the handheld, hands the console back to its menu and returns only if that fails; on
// a desktop it returns at once and the program simply ends.
void hand_back_console();
