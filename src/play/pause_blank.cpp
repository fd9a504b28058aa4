/*
 * Pauses and board blankings. A pause records its start, and when it ends it moves the clock's end
 * and every player's pending deadlines on by the pause's length. An attack hides a board behind a
 * random picture kept per player in distract_grid. setup_distraction fills those pictures,
 * blank_board starts or lengthens a blanking, and blank_progress, called per pass, marks the
 * picture row by row until blank_end, then restores the real board.
 */
#include <algorithm>

#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "core/rules.h"
#include "draw/grid_draw.h"
#include "play/play.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

namespace {
Grid distract_grid[2];  // each player's random picture
}  // namespace

void do_pause(int paused, uint32_t now, uint32_t* pause_start, uint32_t* end_time) {
    draw_pause(paused);
    shift_for_pause(paused, now, pause_start, end_time);
}

void shift_for_pause(int paused, uint32_t now, uint32_t* pause_start, uint32_t* end_time) {
    if (paused) {
        *pause_start = now;
        return;
    }
    // Every pending deadline moves by the pause's length, so no time is lost or gained.
    uint32_t shift = now - *pause_start;
    *end_time += shift;
    for (PlayState& s : State) {
        s.blank_end += shift;
        s.next_fall += shift;
        s.next_settle += shift;
        s.next_think += shift;
        s.next_move += shift;
        // Zero means no piece is blocked, so it stays zero instead of becoming the pause's length.
        if (s.settle_deadline) s.settle_deadline += shift;
    }
}

bool blank_board(int victim) {
    PlayState& s = State[victim];
    const bool was_visible = s.visible;
    if (was_visible) {
        s.blank_end = ticks() + BLANK_MS;
        s.blank_length = BLANK_MS;
    } else {
        // A second attack lengthens the blanking; the picture fills at a slower pace.
        s.blank_end += BLANK_MS;
        s.blank_length += BLANK_MS;
    }
    Grid& d = distract_grid[victim];
    // Clears the picture's changed marks so blank_progress marks its rows again from the first.
    std::fill(d.changed, d.changed + d.w * d.h, 0);
    s.visible = 0;
    return was_visible;
}

void setup_distraction(const Grid* grids, color_style* const* cs, uint32_t seed, int num_player) {
    release_grid(&distract_grid[0]);
    distract_grid[0] = generate_board(grids[0].w, grids[0].h, grids[0].h - 2);
    distract_grid[0].board = grids[0].board;
    SeedRandom(seed);
    Grid& d0 = distract_grid[0];
    auto fill = [](Grid& d, const color_style* style) {
        for (int x = 0; x < d.w; x++) {
            for (int y = 0; y < d.h; y++) {
                int i = cell_index(d, x, y);
                uint16_t n = static_cast<uint16_t>(style->num_color);
                uint8_t first = static_cast<uint8_t>(FastRandom(n));
                uint8_t second = static_cast<uint8_t>(FastRandom(n));
                // Each cell takes two draws: the first only decides the changed mark against the
                // cell's current value, the second becomes its colour.
                d.changed[i] = first != d.contents[i];
                d.contents[i] = second;
            }
        }
    };
    fill(d0, cs[0]);
    if (num_player == 2) {
        // The second picture continues the same random sequence.
        release_grid(&distract_grid[1]);
        distract_grid[1] = generate_board(grids[1].w, grids[1].h, grids[1].h - 2);
        distract_grid[1].board = grids[1].board;
        fill(distract_grid[1], cs[1]);
    }
}

void blank_progress(SDL_Surface* screen, color_style* const* cs, Grid* grids, int p, uint32_t now,
                    int paused) {
    PlayState& s = State[p];
    if (s.visible) return;
    Grid& g = grids[p];
    // A paused game keeps the board blanked even when the end is due; the pause's end moves
    // blank_end on anyway.
    if (s.blank_end <= now && !paused) {
        s.visible = 1;
        for (int i = 0; i < g.w * g.h; i++) {
            g.changed[i] = 1;
            // Emptied cells become vacated so the redraw erases the picture under them.
            if (g.contents[i] == CELL_EMPTY) g.contents[i] = CELL_VACATED;
        }
        draw_grid(screen, cs[p], &g, 1);
        return;
    }
    Grid& d = distract_grid[p];
    int32_t remaining = static_cast<int32_t>(s.blank_end - now);
    if (remaining < 0) remaining = 0;
    int length = s.blank_length > 0 ? s.blank_length : 1;
    // With h 20, a 4000 ms blanking and 3000 ms left, m is 15 and row 4 is marked. Rows go from
    // row 0 at the start to the last row at the end; the product is widened to 64 bits so it
    // cannot overflow.
    int m = static_cast<int>(static_cast<int64_t>(d.h) * remaining / length);
    int r = std::clamp(d.h - m - 1, 0, d.h - 1);
    for (int x = 0; x < d.w; x++) d.changed[cell_index(d, x, r)] = 1;
    draw_grid(screen, cs[p], &d, 1);
}

const Grid& distraction_picture(int p) { return distract_grid[p]; }

void release_distraction_pictures() {
    for (Grid& g : distract_grid) release_grid(&g);
}
