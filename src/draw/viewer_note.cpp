/*
 * Keeps the viewer note's lines and draws them, centred, into the column that viewer_note_column
 * derives from the layout. drawn records the area the last drawing covered. Each draw first wipes
 * that area, so a shorter note, no lines, or a missing layout leaves nothing behind.
 */
#include "draw/viewer_note.h"

#include <algorithm>

#include "display/display.h"
#include "display/text_fit.h"

namespace {

constexpr int NOTE_GAP = 6;  // from the pause box, and from the frames on either side

std::vector<std::string> note_lines;
SDL_Rect drawn = {0, 0, 0, 0};  // what the note covers on screen

// The wiped area is filled on the widget layer, then the screen is rebuilt there from the layers
// and refreshed. drawn is emptied afterwards, so a second call does nothing.
void erase_drawn() {
    if (drawn.w == 0 || drawn.h == 0) return;
    fill_rect(widget_layer, drawn, int_black);
    recompose(drawn);
    checked_update(&drawn);
    drawn = make_rect(0, 0, 0, 0);
}

}  // namespace

SDL_Rect viewer_note_column() {
    const SDL_Rect& first = layout.board_border[0];
    const SDL_Rect& second = layout.board_border[1];
    const SDL_Rect& pause = layout.pause_box;
    if (first.w == 0 || pause.w == 0) return make_rect(0, 0, 0, 0);
    const bool two = second.w != 0;
    // With two boards, the column spans the gap between their frames; with one board, it spans
    // from the screen's left edge to that board's frame.
    const int x0 = two ? first.x + first.w : 0;
    const int x1 = two ? second.x : first.x;
    const int y0 = pause.y + pause.h + NOTE_GAP;
    return make_rect(x0, y0, std::max(x1 - x0, 0), std::max(SCREEN_H - y0, 0));
}

void set_viewer_note(const std::vector<std::string>& lines) {
    note_lines = lines;
    draw_viewer_note();
}

void draw_viewer_note() {
    erase_drawn();
    const SDL_Rect column = viewer_note_column();
    const int room = column.w - 2 * NOTE_GAP;
    if (note_lines.empty() || !font || room <= 0) return;
    const int cx = column.x + column.w / 2;
    int y = column.y;
    for (const std::string& line : note_lines) {
        // Stops before a line would pass the screen's bottom. Each draw_string call advances y by
        // the height it drew.
        if (y + font_height(font) > SCREEN_H) break;
        y += draw_string(fit_text(font, line, room).c_str(), color_white, cx, y,
                         DS_CENTER | DS_ERASE | DS_UPDATE);
    }
    // Only the rows actually drawn are recorded, so the next erase touches no more than that.
    drawn = make_rect(column.x, column.y, column.w, y - column.y);
}
