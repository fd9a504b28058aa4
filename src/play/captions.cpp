/*
 * Keeps one caption state for each of the two boards. show() draws a caption through
 * draw_board_caption, and expire_captions or clear_captions puts the name back with
 * draw_board_name. Chains are counted per landing: each clear step increments `clears`, and
 * caption_landing_settled sets it back to zero. A deadline of 0 means it has not started yet, and
 * the next expire_captions pass turns it into that pass's time plus CAPTION_MS.
 */
#include "play/captions.h"

#include <cstdio>

#include "display/display.h"
#include "draw/gamescreen.h"

namespace {

struct Caption {
    bool shown = false;
    uint32_t until = 0;
    int clears = 0;  // clear steps with rows in the current landing
};
Caption captions[2];
bool plain_game = false;

void show(int p, const char* text, SDL_Color colour, uint32_t now) {
    // The menu's demonstration keeps its plain look.
    if (plain_game || p < 0 || p > 1) return;
    draw_board_caption(p, text, colour);
    captions[p].shown = true;
    // Since CAPTION_FROM_NEXT_PASS is 0, a real `now` of 0 is also treated as starting at the next
    // pass.
    captions[p].until = now == CAPTION_FROM_NEXT_PASS ? 0 : now + CAPTION_MS;
}

}  // namespace

void reset_captions(bool plain) {
    plain_game = plain;
    for (Caption& c : captions) c = Caption{};
}

void caption_rows_cleared(int p, int rows, uint32_t now) {
    if (rows <= 0 || p < 0 || p > 1) return;
    // For example, a first clear step of 3 rows shows "3 rows!", and the second step of the same
    // landing shows "Chain x2". A single-row first step shows nothing but still counts toward the
    // chain.
    const int link = ++captions[p].clears;
    char text[32];
    if (link >= 2)
        std::snprintf(text, sizeof text, "Chain x%d", link);
    else if (rows >= 2)
        std::snprintf(text, sizeof text, "%d rows!", rows);
    else
        return;
    show(p, text, color_white, now);
}

void caption_landing_settled(int p) {
    if (p >= 0 && p <= 1) captions[p].clears = 0;
}

void caption_attack_sent(int p, uint32_t now) { show(p, "Attack!", color_red, now); }
void caption_garbage_received(int p, uint32_t now) { show(p, "Garbage!", color_red, now); }
void caption_blanked(int p, uint32_t now) { show(p, "Blanked!", color_red, now); }

void expire_captions(uint32_t now) {
    for (int p = 0; p < 2; ++p) {
        Caption& c = captions[p];
        if (!c.shown) continue;
        if (c.until == 0) {
            c.until = now + CAPTION_MS;
            continue;
        }
        // The signed difference survives the 32-bit millisecond counter wrapping. For example,
        // with until 0xFFFFFF00 and now 0x10, now - until is 272, which is not negative, so the
        // caption expires.
        if (static_cast<int32_t>(now - c.until) < 0) continue;
        c.shown = false;
        draw_board_name(p);
    }
}

void clear_captions() {
    for (int p = 0; p < 2; ++p) {
        if (!captions[p].shown) continue;
        captions[p].shown = false;
        draw_board_name(p);
    }
}
