#include "play/drivers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/clock.h"
#include "display/display.h"
#include "core/fastrand.h"
#include "display/input.h"
#include "core/options.h"
#include "core/rules.h"
#include "play/play.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"
#include "platform/behaviour.h"

namespace {

void new_board(Grid* g, int level) {
    SDL_Rect keep = g->board;
    release_grid(g);
    *g = generate_board(BOARD_COLUMNS, BOARD_ROWS, level);
    g->board = keep;
}

// Who plays the two boards: names, computer players (null for a person) and kinds.
struct Sides {
    const char* name[2];
    AI_Player* ai[2];
    int kind[2];
};

// The styles and boards a driver plays its games with, and who plays them.
struct Table {
    color_styles* cs;
    piece_styles* ps;
    sound_styles* ss;
    Grid* grids;
    Sides sides;

    // The boards framed with the levels and both players' records (histories, tallies,
    // or none for the second board of a solo game).
    void draw(const int* levels, const int* record1, const int* record2) const {
        draw_background(screen, block_width(cs), grids, levels, record1, record2, sides.name);
    }

    // The screen after a two-board game, each board saying how it went and the clock
    // what it came to.
    void show_finished_game(const int* levels, const int* record1, const int* record2,
                            const int* adjust, int clock) const {
        draw(levels, record1, record2);
        show_time_left(clock);
        draw_score(screen, 0);
        draw_score(screen, 1);
        show_outcomes(adjust, 2);
    }

    GameSetup game(const int* levels, int* adjust) const {
        GameSetup game = chosen_game(cs, ps, ss, grids, levels, adjust);
        for (int i = 0; i < 2; i++) {
            game.ai[i] = sides.ai[i];
            game.kind[i] = sides.kind[i];
            game.name[i] = sides.name[i];
        }
        return game;
    }

    // Fresh boards from a seed taken from the clock, the screen drawn with both players'
    // records, then one untimed game on a two-minute clock with the chosen styles; a
    // computer on the second board takes a colour style drawn at random. Returns the
    // loop's answer (-1 when abandoned); `clock` keeps what the game's clock came to.
    int play_two_boards(int* levels, const int* record1, const int* record2, int* adjust,
                        int* clock) const {
        const uint32_t seed = static_cast<uint32_t>(wall_seconds());
        new_boards_from_seed(grids, levels, seed);
        draw(levels, record1, record2);
        *clock = TWO_BOARD_CLOCK_SECONDS;
        GameSetup g = game(levels, adjust);
        if (sides.ai[1]) g.cs[1] = cs->style[FastRandom(static_cast<uint16_t>(cs->num_style))];
        g.time_left = clock;
        g.seed = seed;
        return event_loop(g);
    }

    // Sets up and plays one solo board, files its result in history[slot] and shows it;
    // returns the loop's answer (-1 when abandoned, and nothing filed).
    int play_solo_board(int level, int* clock, int* history, int slot, int* adjust) const {
        int levels[2] = {level, level};
        new_board(&grids[0], level);
        draw(levels, history, nullptr);
        GameSetup g = game(levels, adjust);
        g.time_left = clock;
        g.timed = 1;
        g.seed = static_cast<uint32_t>(wall_seconds());
        int r = event_loop(g);
        if (r == -1) return r;
        history[slot] = adjust[0];
        draw(levels, history, nullptr);
        show_time_left(*clock);
        draw_score(screen, 0);
        show_outcomes(adjust, 1);
        return r;
    }

    // After each game of a series with a person in it: files the results, moves the
    // levels, shows them with both scores and asks whether to go on. True: the player
    // quits.
    bool file_results_and_ask(LevelSeries& series, int clock) const {
        series.file_results();
        show_finished_game(series.levels, series.h1, series.h2, series.adjust, clock);
        return give_notice(nullptr, 1) == 1;
    }
};

Table solo_table(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                 const person* p) {
    const Sides sides = {{p->name.c_str(), nullptr}, {nullptr, nullptr}, {KIND_PERSON, KIND_NONE}};
    return {cs, ps, ss, grids, sides};
}

// Folds the latest results into the two histories; returns the next slot to fill.
int level_adjust(int* h1, int* h2, int* levels, int slot) {
    int w1 = 0, l1 = 0, w2 = 0, l2 = 0;
    for (int i = 0; i <= slot; i++) {
        w1 += h1[i] == RESULT_WON;
        l1 += h1[i] == RESULT_LOST;
        w2 += h2[i] == RESULT_WON;
        l2 += h2[i] == RESULT_LOST;
    }
    auto cancel = [](int& a, int& b) {
        int n = std::min(a, b);
        a -= n;
        b -= n;
    };
    cancel(w1, w2);
    cancel(w1, l1);
    cancel(w2, l2);
    cancel(l1, l2);
    std::fill(h1, h1 + 3, -1);
    std::fill(h2, h2 + 3, -1);
    if (w1 == 3 || l1 == 3 || w2 == 3 || l2 == 3) {
        if (w1 == 3) levels[0]++;
        if (l1 == 3) levels[0]--;
        if (w2 == 3) levels[1]++;
        if (l2 == 3) levels[1]--;
        return 0;
    }
    int n = std::max({w1, l1, w2, l2});
    auto rewrite = [n](int* h, int w, int l) {
        int i = 0;
        for (; i < w; i++) h[i] = RESULT_WON;
        for (; i < w + l; i++) h[i] = RESULT_LOST;
        for (; i < n; i++) h[i] = RESULT_NEUTRAL;
    };
    rewrite(h1, w1, l1);
    rewrite(h2, w2, l2);
    return n;
}

// A desktop sums up a set after its third board: the three results, then the level.
std::string set_summary(const int* history) {
    static const char* const word[3] = {"won", "neutral", "lost"};
    std::string text = "This set:";
    for (int i = 0; i < 3; ++i) {
        const int r = history[i];
        text += i == 0 ? " " : ", ";
        text += r >= RESULT_WON && r <= RESULT_LOST ? word[r] : "not played";
    }
    return text + ".";
}

}  // namespace

void LevelSeries::file_results() {
    h1[slot] = adjust[0];
    h2[slot] = adjust[1];
    slot = level_adjust(h1, h2, levels, slot);
}

GameSetup chosen_game(const color_styles* cs, const piece_styles* ps, const sound_styles* ss,
                      Grid* grids, const int* levels, int* adjust) {
    GameSetup game;
    game.screen = screen;
    game.type = gametype;
    game.ps = ps->style[ps->choice];
    game.cs[0] = game.cs[1] = cs->style[cs->choice];
    game.ss[0] = game.ss[1] = ss->style[ss->choice];
    game.grids = grids;
    game.levels = levels;
    game.adjust = adjust;
    return game;
}

void show_time_left(int seconds) {
    if (Platform.clock_kept_between_boards) draw_clock_again(seconds);
}

void show_outcomes(const int* adjust, int boards) {
    for (int i = 0; i < boards; ++i) draw_outcome(i, adjust[i]);
}

int block_width(const color_styles* cs) { return cs->style[0]->tile_w; }

void new_boards_from_seed(Grid* grids, const int* levels, uint32_t seed) {
    SeedRandom(seed);
    new_board(&grids[0], levels[0]);
    SeedRandom(seed);
    new_board(&grids[1], levels[1]);
    SeedRandom(seed);
}

int play_SINGLE(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p) {
    const Table table = solo_table(cs, ps, ss, grids, p);
    int adjust[2] = {RESULT_NONE, RESULT_NONE};
    int level = p->level;
    SeedRandom(0);
    Score[0] = 0;
    for (;;) {
        int clock = SOLO_SET_SECONDS;
        int history[SOLO_SET_BOARDS] = {-1, -1, -1};
        for (int i = 0; i < SOLO_SET_BOARDS && clock > 0; i++) {
            if (table.play_solo_board(level, &clock, history, i, adjust) == -1) return level;
            char message[64] = "";
            if (i == 2) {
                if (std::all_of(history, history + 3, [](int r) { return r == RESULT_WON; }))
                    std::snprintf(message, sizeof message, "Up to level %d!", ++level);
                else if (std::all_of(history, history + 3, [](int r) { return r == RESULT_LOST; }))
                    std::snprintf(message, sizeof message, "Down to level %d!", --level);
                else if (Platform.set_summed_up)
                    std::snprintf(message, sizeof message, "Level %d stays.", level);
            }
            const std::string shown =
                i == 2 && Platform.set_summed_up ? set_summary(history) + " " + message : message;
            if (give_notice(shown.c_str(), 1)) return level;
        }
    }
}

int play_MARATHON(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p) {
    const Table table = solo_table(cs, ps, ss, grids, p);
    int adjust[2] = {RESULT_NONE, RESULT_NONE};
    int level = p->level;
    SeedRandom(0);
    Score[0] = 0;
    int history[3] = {-1, -1, -1};
    for (;;) {
        int clock = MARATHON_BOARD_SECONDS;
        if (table.play_solo_board(level, &clock, history, 0, adjust) == -1) return level;
        if (adjust[0] != RESULT_WON) {
            give_notice("Game Over!", 0);
            return level;
        }
        history[0] = -1;
        char message[64];
        std::snprintf(message, sizeof message, "Up to Level %d!", ++level);
        if (give_notice(message, 1)) return level;
    }
}

void play_TWO_PLAYERS(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p1,
                      person* p2) {
    const Sides sides = {
        {p1->name.c_str(), p2->name.c_str()}, {nullptr, nullptr}, {KIND_PERSON, KIND_PERSON}};
    const Table table = {cs, ps, ss, grids, sides};
    LevelSeries series{{p1->level, p2->level}};
    for (;;) {
        int clock;
        int r = table.play_two_boards(series.levels, series.h1, series.h2, series.adjust, &clock);
        if (quit_requested()) return;
        if (r != -1) {
            table.draw(series.levels, series.h1, series.h2);
            show_time_left(clock);
            show_outcomes(series.adjust, 2);
            delay_ms(1000);
        }
        const bool quit = table.file_results_and_ask(series, clock);
        p1->level = series.levels[0];
        p2->level = series.levels[1];
        if (quit) return;
    }
}

int play_SINGLE_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids, person* p,
                      AI_Player* computer) {
    const Sides sides = {
        {p->name.c_str(), computer->name}, {nullptr, computer}, {KIND_PERSON, KIND_COMPUTER}};
    const Table table = {cs, ps, ss, grids, sides};
    LevelSeries series{{p->level, p->level}};
    for (;;) {
        // The computer starts every game at the person's level: only the person's moves.
        series.levels[1] = series.levels[0];
        int clock;
        int r = table.play_two_boards(series.levels, series.h1, series.h2, series.adjust, &clock);
        if (quit_requested()) return series.levels[0];
        if (r != -1) {
            table.show_finished_game(series.levels, series.h1, series.h2, series.adjust, clock);
            delay_ms(1000);
        }
        if (table.file_results_and_ask(series, clock)) return series.levels[0];
    }
}

void play_AI_VS_AI(color_styles* cs, piece_styles* ps, sound_styles* ss, Grid* grids,
                   AI_Player* first, AI_Player* second) {
    const Sides sides = {
        {first->name, second->name}, {first, second}, {KIND_COMPUTER, KIND_COMPUTER}};
    const Table table = {cs, ps, ss, grids, sides};
    int adjust[2] = {RESULT_NONE, RESULT_NONE};
    // Each player's games won, neutral and lost, in the order of the results' values.
    int tally[2][3] = {{0, 0, 0}, {0, 0, 0}};
    for (;;) {
        // Drawn before the boards' seeding, so the level varies from game to game.
        const int level = Options.double_difficulty ? FastRandom(8) + 1 : FastRandom(16) + 2;
        int levels[2] = {level, level};
        int clock;
        int r = table.play_two_boards(levels, tally[0], tally[1], adjust, &clock);
        if (r == -1 || quit_requested()) return;
        for (int i = 0; i < 2; i++)
            if (adjust[i] >= RESULT_WON && adjust[i] <= RESULT_LOST) tally[i][adjust[i]]++;
        table.show_finished_game(levels, tally[0], tally[1], adjust, clock);
    }
}

void restore_choices(piece_styles* ps, color_styles* cs, sound_styles* ss) {
    // The colour style found by its remembered name wins over its number: a style file
    // added since may have moved the others along.
    const auto named = std::find_if(cs->style.begin(), cs->style.end(), [](const color_style* c) {
        return !color_style_name.empty() && c->name == color_style_name;
    });
    if (named != cs->style.end())
        cs->choice = static_cast<int>(named - cs->style.begin());
    else if (Options.color_style >= 0 && Options.color_style < cs->num_style)
        cs->choice = Options.color_style;
    if (Options.piece_style >= 0 && Options.piece_style < ps->num_style)
        ps->choice = Options.piece_style;
    if (Options.sound_style >= 0 && Options.sound_style < ss->num_style)
        ss->choice = Options.sound_style;
    gametype =
        (Options.game_style >= 0 && Options.game_style <= 5) ? Options.game_style : GAME_SINGLE;
}
