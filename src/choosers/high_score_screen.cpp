#include "choosers/high_score_screen.h"

#include <cstdio>
#include <string>

#include "core/clock.h"
#include "platform/behaviour.h"
#include "display/display.h"
#include "display/input.h"
#include "display/text_fit.h"
#include "menu/text_entry.h"

namespace {

HighScoreFrame frame = {{0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// The line under the table, 10 pixels above the bottom of the frame's inside.
void draw_footer(const char* text) {
    draw_string(text, color_purple, screen->w / 2, frame.inside.y + frame.inside.h - 10,
                DS_CENTER | DS_BOTTOM | DS_UPDATE);
}

int name_row_y(int rank) { return frame.inside.y + 60 + rank * frame.row_height; }

// Input that was waiting when the game ended is not an answer, and is dropped. Nothing more
// is awaited: the release of the key that answered "Game Over!" is often among it, and
// waiting for one more event after it would hold the table back, on an empty screen, until
// the player pressed a key that then did nothing.
void drop_pending_input() {
    SDL_Event ev;
    while (poll_input(&ev, InputContext::Notice) && !quit_requested()) {
    }
}

void wait_for_button() {
    SDL_Event ev;
    while (!quit_requested()) {
        poll_and_flame(&ev, InputContext::Notice);
        if (ev.type == SDL_JOYBUTTONDOWN) return;
    }
}

}  // namespace

const HighScoreFrame& high_score_frame() { return frame; }

void prep_hs_bg() {
    const int W = screen->w, H = screen->h;
    frame.inside = make_rect(W / 20, H / 20, 9 * W / 10, 18 * H / 20);
    draw_bordered_rect(&frame.inside, &frame.border, 2);
}

void show_high_scores(const high_score_table& table) {
    const int W = screen->w;
    prep_hs_bg();
    draw_string("Velmora Tumblor High Scores", color_purple, W / 2, frame.inside.y,
                DS_LARGE | DS_UPDATE | DS_CENTER);
    int y = frame.inside.y + 60;
    char text[256];
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        const high_score& e = table.entry[i];
        std::snprintf(text, sizeof text, "%-2d)", i + 1);
        frame.row_height = draw_string(text, color_blue, 3 * W / 40, y, DS_UPDATE) + 3;
        // A name may be as long as the entry allows: it keeps to its column.
        const std::string name = fit_text(font, e.name, 11 * W / 20 - 3 * W / 20 - 10);
        std::snprintf(text, sizeof text, "%-20s", name.c_str());
        draw_string(text, color_red, 3 * W / 20, y, DS_UPDATE);
        std::snprintf(text, sizeof text, "%.4d", e.score);
        draw_string(text, color_blue, 11 * W / 20, y, DS_UPDATE);
        std::snprintf(text, sizeof text, "%s", e.date.c_str());
        draw_string(text, color_red, 7 * W / 10, y, DS_UPDATE);
        y += frame.row_height;
    }
}

int update_high_scores(int score, const std::string& name, high_score_table& table) {
    const int rank = high_score_rank(table, score);
    if (rank < 0) return 0;
    prep_hs_bg();
    insert_high_score(&table, rank, {score, high_score_date(wall_seconds()), " "});
    show_high_scores(table);
    draw_footer("Enter your name!");
    // The name is typed in place, over the new row's name column.
    EntryRules rules;
    rules.initial = name;
    // The name column ends where the score column starts.
    if (Platform.typed_names_fit) rules.max_width = 11 * screen->w / 20 - 3 * screen->w / 20 - 16;
    // Escape keeps the name the entry started with.
    table.entry[rank].name =
        ask_string(screen, 3 * screen->w / 20, name_row_y(rank), 1, rules).value_or(name);
    save_high_scores(table);
    return 1;
}

int high_score_check(int level, int score, const std::string& name, high_score_table& table) {
    clear_screen_to_flame();
    if (level < 0) return 0;
    drop_pending_input();
    if (quit_requested()) return 0;
    if (is_high_score(table, score)) {
        update_high_scores(score, name, table);
        show_high_scores(table);
    } else {
        show_high_scores(table);
        char text[64];
        std::snprintf(text, sizeof text, "Your score: %d", score);
        draw_footer(text);
    }
    wait_for_button();
    return 1;
}
