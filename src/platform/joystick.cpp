#include "platform/joystick.h"

Uint8 game_button_for_joystick(Uint8 button) { return button; }
