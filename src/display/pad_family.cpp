#include "display/pad_family.h"

#include <strings.h>

#include <cstring>

namespace {

// One family: the parts of names it goes by (any one, in any case), the button counts
// its driver gives, and the raw number of each role (-1: the family has no such button).
// The numbers are SDL 1.2's under Linux: it numbers a pad's buttons in ascending order of
// their evdev key codes, BTN_JOYSTICK (0x120) to KEY_MAX first, then BTN_MISC (0x100) to
// 0x11f. So the gamepad codes come as BTN_SOUTH 0x130, BTN_EAST 0x131, BTN_NORTH (BTN_X)
// 0x133, BTN_WEST (BTN_Y) 0x134, BTN_Z 0x135, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2, BTN_SELECT,
// BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR (0x13e), then BTN_DPAD_UP, DOWN, LEFT, RIGHT
// (0x220 to 0x223) where a driver reports its d-pad as buttons.
struct Family {
    const char* family;
    const char* quit_name;   // the start role's button, as notices name it
    const char* go_on_name;  // the south role's
    const char* names[3];
    int fewest_buttons, most_buttons;
    int role[kPadRoleCount];  // south, east, west, north, L1, R1, select, start
    int dpad[4];              // up, down, left, right
};
// clang-format off
constexpr Family kFamilies[] = {
    // xpad: A, B, X, Y, LB, RB, Back, Start, Guide, the stick clicks (11). It gives the
    // left face button (X) BTN_X, which is BTN_NORTH's code, hence 2 west, 3 north. Pads
    // in XInput mode go by the same driver and names. The d-pad is a hat.
    {"XInput (xpad)", "'Start'", "'A'",
     {"x-box", "xbox", "xinput"}, 11, 11, {0, 1, 2, 3, 4, 5, 6, 7}, {-1, -1, -1, -1}},
    // PlayStation 3 pad, hid-sony: cross, circle, triangle, square (south, east, north,
    // west), L1, R1, L2, R2, Select, Start, PS, L3, R3, then the d-pad as BTN_DPAD_* (17).
    {"PlayStation 3 (hid-sony)", "'Start'", "'Cross'",
     {"playstation(r)3", nullptr, nullptr}, 17, 17, {0, 1, 3, 2, 4, 5, 8, 9}, {13, 14, 15, 16}},
    // PlayStation 4 and 5 pads, hid-playstation (and hid-sony's DualShock 4 before it,
    // with the same codes): south, east, north, west, L1, R1, L2, R2, Share/Create,
    // Options, PS, L3, R3 (13). L2 and R2 are not read. The d-pad is a hat.
    {"PlayStation 4/5 (hid-playstation)", "'Options'", "'Cross'",
     {"wireless controller", "dualsense", "dualshock"}, 13, 13, {0, 1, 3, 2, 4, 5, 8, 9},
     {-1, -1, -1, -1}},
    // Switch Pro pad, hid-nintendo, by position: B south, A east, X north, Y west,
    // Capture (BTN_Z), L, R, ZL, ZR, Minus, Plus, Home, the stick clicks (14). The d-pad
    // is a hat.
    {"Switch Pro (hid-nintendo)", "'+'", "'B'",
     {"pro controller", nullptr, nullptr}, 14, 14, {0, 1, 3, 2, 5, 6, 9, 10}, {-1, -1, -1, -1}},
    // Generic USB pads, hid-generic: HID buttons 1 to 12 become BTN_TRIGGER to BTN_BASE6
    // in order, numbered as they come. Most put triangle, circle, cross, square (north,
    // east, south, west) first, then L1, R1, L2, R2, Select, Start.
    {"generic (hid-generic)", "'Start'", "the bottom button",
     {"generic", "usb gamepad", "usb joystick"}, 10, 12, {2, 1, 3, 0, 4, 5, 8, 9},
     {-1, -1, -1, -1}},
};
// clang-format on

// Case-insensitive search of `part` in `name`.
bool names_part(const char* name, const char* part) {
    const std::size_t n = std::strlen(part);
    for (const char* at = name; *at; ++at)
        if (strncasecmp(at, part, n) == 0) return true;
    return false;
}

const Family* family_of(const char* name, int buttons) {
    for (const Family& f : kFamilies) {
        if (buttons < f.fewest_buttons || buttons > f.most_buttons) continue;
        for (const char* part : f.names)
            if (part && names_part(name, part)) return &f;
    }
    return nullptr;
}

bool raw_button(int number) { return number >= 0 && number < kMaxPadButtons; }

}  // namespace

PadLayout pad_layout(const char* name, int buttons, const PadAnswer* answer) {
    PadLayout layout{};
    std::memset(layout.role, -1, sizeof layout.role);
    layout.dpad_up = layout.dpad_down = layout.dpad_left = layout.dpad_right = -1;
    if (const Family* f = family_of(name ? name : "", buttons)) {
        layout.family = f->family;
        layout.quit_name = f->quit_name;
        layout.go_on_name = f->go_on_name;
        for (int role = 0; role < kPadRoleCount; ++role)
            if (raw_button(f->role[role]))
                layout.role[f->role[role]] = static_cast<signed char>(role);
        layout.dpad_up = f->dpad[0];
        layout.dpad_down = f->dpad[1];
        layout.dpad_left = f->dpad[2];
        layout.dpad_right = f->dpad[3];
        return layout;
    }
    const bool answered = answer && raw_button(answer->choose) && raw_button(answer->give_up) &&
                          answer->choose < buttons && answer->give_up < buttons &&
                          answer->choose != answer->give_up;
    // A pad with fewer than two buttons (a motion sensor's device) cannot answer.
    layout.needs_answer = !answered && buttons >= 2;
    if (answered) {
        layout.quit_name = "the give-up button";
        layout.go_on_name = "the choose button";
        layout.role[answer->choose] = ROLE_SOUTH;
        layout.role[answer->give_up] = ROLE_START;
    }
    return layout;
}

bool renumber_pad_event(const PadLayout& layout, unsigned* dpad, SDL_Event* ev) {
    const int number = ev->jbutton.button;
    const bool pressed = ev->type == SDL_JOYBUTTONDOWN;
    const struct {
        int button;
        Uint8 hat;
    } dpad_buttons[] = {{layout.dpad_up, SDL_HAT_UP},
                        {layout.dpad_down, SDL_HAT_DOWN},
                        {layout.dpad_left, SDL_HAT_LEFT},
                        {layout.dpad_right, SDL_HAT_RIGHT}};
    for (const auto& d : dpad_buttons) {
        if (d.button != number) continue;
        *dpad = pressed ? (*dpad | d.hat) : (*dpad & ~d.hat);
        const Uint8 which = ev->jbutton.which;
        ev->jhat = SDL_JoyHatEvent{};
        ev->jhat.type = SDL_JOYHATMOTION;
        ev->jhat.which = which;
        ev->jhat.hat = 0;
        ev->jhat.value = static_cast<Uint8>(*dpad);
        return true;
    }
    if (!raw_button(number) || layout.role[number] < 0) return false;
    ev->jbutton.button = static_cast<Uint8>(layout.role[number]);
    return true;
}
