// Turns key presses and releases into the handheld's joystick-button events, by what the
// program is waiting for. Real joystick events pass through unchanged.
#pragma once
#include <SDL/SDL.h>

enum class InputContext { Game, Menu, Notice, TextEntry };

// Rewrites a keyboard event in place into SDL_JOYBUTTONDOWN/UP when the context's table
// maps it; other events are left alone. Also records a window-manager quit request.
void translate_input(SDL_Event* ev, InputContext ctx);
// SDL_PollEvent followed by translate_input; returns 0 when no event is pending.
int poll_input(SDL_Event* ev, InputContext ctx);
// True once SDL_QUIT has been seen: every waiting loop unwinds to the exit path.
bool quit_requested();
void set_quit_requested(bool value);
