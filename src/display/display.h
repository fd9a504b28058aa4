// Picture model: screen and the two layers, colours, fonts, text, framed boxes, notices.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/input.h"
#include "window/window.h"

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

extern SDL_Surface* screen;
extern SDL_Surface* widget_layer;
extern SDL_Surface* flame_layer;

extern SDL_Color color_white, color_red, color_blue, color_purple;
extern Uint32 int_black, int_solid_black, int_white, int_grey, int_blue, int_dark_blue, int_purple;

extern TTF_Font* sfont;  // 18 pt
extern TTF_Font* font;   // 24 pt
extern TTF_Font* lfont;  // 36 pt
extern TTF_Font* hfont;  // 96 pt

// draw_string flag bits
enum : unsigned {
    DS_CENTER = 0x01,
    DS_BOTTOM = 0x02,
    DS_RIGHT = 0x04,
    DS_UPDATE = 0x08,
    DS_ERASE = 0x10,
    DS_HUGE = 0x20,
    DS_LARGE = 0x40,
    DS_BOARD_CENTER = 0x80,
};

void setup_colors(SDL_Surface* screen);
// The opaque black that text stands on, so it reads over the flame.
SDL_Color text_backing();
void setup_layers(SDL_Surface* screen);
int draw_string(const char* text, SDL_Color colour, int x, int y, unsigned flags);
// Splits text at spaces into lines no wider than `width` pixels in font f; a word too
// long for a line is broken between its characters.
std::vector<std::string> wrap_text(TTF_Font* f, const std::string& text, int width);
// Keeps wrapped text this far from the screen's sides.
constexpr int WRAP_MARGIN = 8;
// Draws text wrapped to the screen's width, each line centred on cx as far as the screen
// allows, from y down; `flags` as draw_string's (the centring bit is implied). Returns
// the height drawn.
int draw_wrapped(const char* text, SDL_Color colour, int cx, int y, unsigned flags);
// 1 = Start (quit) or a window-manager quit, 0 = A (go on).
int give_notice(const char* message, int offer_quit);
// What a notice asks for: the handheld's buttons there; on a desktop the keys that answer
// it, or the gamepad's buttons when the last press came from a pad.
struct NoticePrompts {
    std::string quit, go_on;
};
NoticePrompts notice_prompts();
// Sees every notice (its message, possibly null, and whether quitting is offered) as it
// is shown, so tests can check what the drivers tell the player; null switches it off.
typedef void (*notice_observer)(const char* message, int offer_quit);
void set_notice_observer(notice_observer observer);
void draw_bordered_rect(const SDL_Rect* inner, SDL_Rect* outer, int thick);
void draw_pre_bordered_rect(const SDL_Rect* outer, int thick);
void clear_screen_to_flame();
// Full screen on or off: toggle_full_screen (window/window.h), the one place that switches it.
// Button B: full screen on or off, only while a Control key is held.
void toggle_full_screen_with_control();
// Waits for the next input event (translated for `ctx`), running the flame meanwhile.
// A window-manager quit is returned like any other event.
int poll_and_flame(SDL_Event* event, InputContext ctx = InputContext::Menu);

// A rectangle from int coordinates (SDL keeps 16-bit fields).
inline SDL_Rect make_rect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

// Fills r on a surface; the caller's rectangle is not clipped in place.
void fill_rect(SDL_Surface* surface, SDL_Rect r, Uint32 colour);
// Layer rule: the flame layer, then the widget layer, onto the screen at r (not updated).
void recompose(SDL_Rect r);

void clip_to_screen(SDL_Rect* r);
void checked_blit(SDL_Surface* src, SDL_Rect* srect, SDL_Surface* dst, SDL_Rect* drect);
void checked_update(SDL_Rect* r);

// Where the game screen's parts sit; draw_string centres on board 0, notices sit over it.
struct Layout {
    SDL_Rect board_border[2];
    SDL_Rect board[2];
    SDL_Rect score[2];
    SDL_Rect name[2];
    SDL_Rect adjust_slot[2][3];
    SDL_Rect clock;
    SDL_Rect clock_border;
    SDL_Rect next_border[2];
    SDL_Rect next_box[2];
    SDL_Rect pause_box;
};
extern Layout layout;
