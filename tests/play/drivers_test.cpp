// The game drivers: series of games, level changes, notices between games, and the
// remembered choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/rules.h"
#include "game_script.h"
#include "platform/behaviour.h"
#include "display/color_style.h"
#include "draw/gamescreen.h"

TEST(LevelSeries, ResultsMoveTheLevels) {
    struct Game {
        int r1, r2;
    };
    struct Case {
        std::vector<Game> games;
        std::vector<int> h1, h2;
        int slot;
        int level1, level2;
    } cases[] = {
        {{{0, 1}}, {0, -1, -1}, {1, -1, -1}, 1, 5, 5},
        {{{0, 1}, {0, 1}}, {0, 0, -1}, {1, 1, -1}, 2, 5, 5},
        {{{0, 1}, {0, 1}, {0, 1}}, {-1, -1, -1}, {-1, -1, -1}, 0, 6, 5},
        {{{0, 1}, {1, 0}}, {-1, -1, -1}, {-1, -1, -1}, 0, 5, 5},
        {{{0, 1}, {2, 1}}, {-1, -1, -1}, {-1, -1, -1}, 0, 5, 5},
        {{{0, 1}, {0, 1}, {1, 2}, {0, 1}}, {-1, -1, -1}, {-1, -1, -1}, 0, 6, 5},
        {{{2, 0}, {2, 0}, {2, 0}}, {-1, -1, -1}, {-1, -1, -1}, 0, 4, 6},
        {{{0, 2}, {0, 2}, {0, 2}}, {-1, -1, -1}, {-1, -1, -1}, 0, 6, 4},
        {{{1, 2}, {1, 2}, {1, 2}}, {-1, -1, -1}, {-1, -1, -1}, 0, 5, 4},  // player 2 alone
        {{{-1, -1}}, {-1, -1, -1}, {-1, -1, -1}, 0, 5, 5},                // abandoned: nobody moves
    };
    for (const Case& c : cases) {
        LevelSeries series{{5, 5}};
        for (const Game& g : c.games) {
            series.adjust[0] = g.r1;
            series.adjust[1] = g.r2;
            series.file_results();
        }
        EXPECT_EQ(std::vector<int>(series.h1, series.h1 + 3), c.h1);
        EXPECT_EQ(std::vector<int>(series.h2, series.h2 + 3), c.h2);
        EXPECT_EQ(series.slot, c.slot);
        EXPECT_EQ(series.levels[0], c.level1);
        EXPECT_EQ(series.levels[1], c.level2);
    }
}

namespace {
using Drivers = EventLoop;
}  // namespace

TEST_F(Drivers, SoloSetsOfThreeMoveTheLevel) {
    // A desktop sums the set up: the three results, then the level.
    const bool handheld = !Platform.set_summed_up;
    struct Case {
        int results[3];
        int expected_level;
        const char* last_message;
    } cases[] = {
        {{BUTTON_P1_WINS, BUTTON_P1_WINS, BUTTON_P1_WINS},
         3,
         handheld ? "Up to level 3!" : "This set: won, won, won. Up to level 3!"},
        {{BUTTON_P1_LOSES, BUTTON_P1_LOSES, BUTTON_P1_LOSES},
         1,
         handheld ? "Down to level 1!" : "This set: lost, lost, lost. Down to level 1!"},
        {{BUTTON_P1_WINS, BUTTON_P1_WINS, BUTTON_P1_LOSES},
         2,
         handheld ? "" : "This set: won, won, lost. Level 2 stays."},
    };
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        notices.clear();
        person player{"Tester", 2};
        for (int k = 0; k < 3; k++) {
            at(2000 * k + 100, c.results[k], false);
            at(2000 * k + 1100, k < 2 ? BUTTON_A : BUTTON_START, true);
        }
        EXPECT_EQ(play_SINGLE(&colors, &pieces, &sounds, grids, &player), c.expected_level);
        EXPECT_EQ(player.level, 2) << "the caller stores the level";
        const std::vector<Notice> expected = {{"", 1}, {"", 1}, {c.last_message, 1}};
        EXPECT_EQ(notices, expected) << c.last_message;
        for (Grid& g : grids) release_grid(&g);
    }
}

// The clock leaps to the last second of the set; the board is then cleared with 0 s left.
TEST_F(Drivers, SoloSetEndsWhenABoardEndsWithNoTimeLeft) {
    prepare(GAME_SINGLE, 0, 0);
    person player{"Tester", 2};
    const uint32_t set_ms = SOLO_SET_SECONDS * 1000;
    jump_at(1000, set_ms - 2000);
    at(set_ms - 400, BUTTON_P1_WINS, false);  // neutral: nothing left on the clock
    at(set_ms + 600, BUTTON_A, true);
    at(set_ms + 2600, BUTTON_P1_WINS, false);  // a new set has its whole clock
    at(set_ms + 3600, BUTTON_START, true);
    EXPECT_EQ(play_SINGLE(&colors, &pieces, &sounds, grids, &player), 2);
    EXPECT_EQ(outcome_sounds, (std::vector<int>{SOUND_LEVELUP, SOUND_LEVELUP}));
}

TEST_F(Drivers, MarathonClimbsUntilABoardIsLost) {
    prepare(GAME_MARATHON, 0, 0);
    person player{"Runner", 2};
    at(100, BUTTON_P1_WINS, false);
    at(1100, BUTTON_A, true);
    at(2100, BUTTON_P1_WINS, false);
    at(3100, BUTTON_A, true);
    at(4100, BUTTON_P1_LOSES, false);
    at(5100, BUTTON_A, true);  // acknowledges "Game Over!"
    EXPECT_EQ(play_MARATHON(&colors, &pieces, &sounds, grids, &player), 4);
    const std::vector<Notice> expected = {
        {"Up to Level 3!", 1}, {"Up to Level 4!", 1}, {"Game Over!", 0}};
    EXPECT_EQ(notices, expected);
}

TEST_F(Drivers, MarathonEndsAfterANeutralBoard) {
    prepare(GAME_MARATHON, 0, 0);
    person player{"Runner", 2};
    const uint32_t board_ms = MARATHON_BOARD_SECONDS * 1000;
    jump_at(1000, board_ms - 2000);
    at(board_ms - 400, BUTTON_P1_WINS, false);  // cleared with 0 s left: neutral
    at(board_ms + 600, BUTTON_A, true);
    at(board_ms + 2000, BUTTON_START, true);  // would abandon a next board
    EXPECT_EQ(play_MARATHON(&colors, &pieces, &sounds, grids, &player), 2);
    EXPECT_EQ(notices, (std::vector<Notice>{{"Game Over!", 0}}));
}

TEST_F(Drivers, TwoPlayersThreeWinsMoveTheWinnerUp) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    person one{"One", 2}, two{"Two", 5};
    for (int k = 0; k < 3; k++) {
        at(3000 * k + 100, BUTTON_P1_WINS, false);
        at(3000 * k + 1600, k < 2 ? BUTTON_A : BUTTON_START, true);  // after the one-second pause
    }
    play_TWO_PLAYERS(&colors, &pieces, &sounds, grids, &one, &two);
    EXPECT_EQ(one.level, 3);
    EXPECT_EQ(two.level, 5);
}

TEST_F(Drivers, TwoPlayersStartWithTheSameGarbage) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    person one{"One", 6}, two{"Two", 6};
    std::vector<uint8_t> board[2];
    script.on_sleep = [&]() {
        for (int i = 0; i < 2; i++)
            if (board[i].empty()) board[i].assign(grids[i].contents, grids[i].contents + 200);
    };
    at(100, BUTTON_START, true);  // abandons the game
    at(200, BUTTON_START, true);  // and leaves at the notice
    play_TWO_PLAYERS(&colors, &pieces, &sounds, grids, &one, &two);
    ASSERT_EQ(board[0].size(), 200u);
    EXPECT_EQ(std::count(board[0].begin(), board[0].end(), CELL_GARBAGE), 5 * 5);
    EXPECT_EQ(board[1], board[0]);
}

// The two-minute clock runs out and on; the game goes on until someone wins.
TEST_F(Drivers, TwoPlayerGamesAreUntimed) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    person one{"One", 0}, two{"Two", 0};
    jump_at(1000, 125000);
    at(127000, BUTTON_P1_WINS, false);
    at(129000, BUTTON_START, true);
    play_TWO_PLAYERS(&colors, &pieces, &sounds, grids, &one, &two);
    EXPECT_EQ(outcome_sounds, std::vector<int>{SOUND_LEVELUP});
}

TEST_F(Drivers, TwoPlayersAbandonedGameMovesNobody) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    person one{"One", 2}, two{"Two", 2};
    for (int k = 0; k < 3; k++) {
        at(3000 * k + 100, BUTTON_START, true);  // Start during the game abandons it
        at(3000 * k + 1600, k < 2 ? BUTTON_A : BUTTON_START, true);
    }
    play_TWO_PLAYERS(&colors, &pieces, &sounds, grids, &one, &two);
    EXPECT_EQ(one.level, 2);
    EXPECT_EQ(two.level, 2);
}

namespace {
// A computer player that never moves: the tests end its games with the shortcuts.
int idle_move(void*, const Grid*, play_piece*, play_piece*, int, int, int) { return REQ_NONE; }
void idle_think(void*, const Grid*, play_piece*, play_piece*, int, int, int) {}
void* idle_reset(void* state, const Grid*) {
    static int record;
    return state ? state : &record;
}
AI_Player idle_player(const char* name) {
    return {name, "Stands still.", idle_move, idle_think, idle_reset, 0, nullptr, nullptr};
}
using FallDelays = std::vector<std::pair<int, int>>;
// Notes both boards' fall delays (set from each board's level as a game starts) when
// they have changed.
void note_fall_delays(FallDelays* seen) {
    const std::pair<int, int> now{State[0].fall_delay, State[1].fall_delay};
    if (seen->empty() || seen->back() != now) seen->push_back(now);
}
}  // namespace

// Between boards the Time Left box shows what the clock came to (the screen redrawn
// around it, with the outcomes, must not leave it empty), in every game type that waits
// there for the player.
TEST_F(Drivers, TheClockStaysShownBetweenBoards) {
    if (!Platform.clock_kept_between_boards)
        GTEST_SKIP() << "the handheld keeps the original screens";
    static bool clock_inked;
    const std::function<void()> runs[] = {
        [this] {
            person player{"Tester", 2};
            play_SINGLE(&colors, &pieces, &sounds, grids, &player);
        },
        [this] {
            person player{"Tester", 2};
            play_MARATHON(&colors, &pieces, &sounds, grids, &player);
        },
        [this] {
            person one{"One", 2}, two{"Two", 2};
            play_TWO_PLAYERS(&colors, &pieces, &sounds, grids, &one, &two);
        },
        [this] {
            person player{"Tester", 2};
            AI_Player computer = idle_player("Idle");
            play_SINGLE_VS_AI(&colors, &pieces, &sounds, grids, &player, &computer);
        },
    };
    const int types[] = {GAME_SINGLE, GAME_MARATHON, GAME_TWO_PLAYERS, GAME_SINGLE_VS_AI};
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {  // a fresh script and clock for each game type
            TearDown();
            SetUp();
        }
        prepare(types[k], 0, 0);
        clock_inked = false;
        set_notice_observer([](const char*, int) { clock_inked = clock_box_shows_digits(); });
        at(100, BUTTON_P1_WINS, false);
        at(1600, BUTTON_START, true);
        runs[k]();
        EXPECT_TRUE(clock_inked) << "game type " << types[k];
    }
}

// The person wins three games and moves up; the computer, left behind by the results,
// still starts the next game at the person's new level.
TEST_F(Drivers, ComputerStartsEveryGameAtThePersonsLevel) {
    prepare(GAME_SINGLE_VS_AI, 0, 0);
    person player{"Tester", 2};
    AI_Player computer = idle_player("Idle");
    FallDelays delays;
    script.on_sleep = [&]() { note_fall_delays(&delays); };
    for (int k = 0; k < 3; k++) {
        at(3000 * k + 100, BUTTON_P1_WINS, false);
        at(3000 * k + 1600, BUTTON_A, true);  // after the one-second pause
    }
    at(9100, BUTTON_START, true);  // abandons the fourth game
    at(9600, BUTTON_START, true);  // and leaves at the notice
    EXPECT_EQ(play_SINGLE_VS_AI(&colors, &pieces, &sounds, grids, &player, &computer), 3);
    EXPECT_EQ(player.level, 2) << "the caller stores the level";
    const int at2 = fall_delay_for_level(2), at3 = fall_delay_for_level(3);
    EXPECT_EQ(delays, (FallDelays{{at2, at2}, {at3, at3}}));
    EXPECT_STREQ(started_game.name[1], "Idle");
    EXPECT_EQ(started_game.ai[0], nullptr);
    EXPECT_EQ(started_game.ai[1], &computer);
    EXPECT_EQ(notices, std::vector<Notice>(4, Notice{"(none)", 1}));
}

// Eight games end by the shortcuts, the ninth is abandoned; the tallies drawn for it are
// those a fresh drawing of 5-2-1 and 2-6-0 shows.
TEST_F(Drivers, ComputerGamesAreTalliedAndStayAtLevelEightOnDoubleDifficulty) {
    prepare(GAME_AI_VS_AI, 0, 0);
    Options.double_difficulty = 1;
    AI_Player first = idle_player("First"), second = idle_player("Second");
    FallDelays delays;
    // Each game starts in a new second, so it has a seed of its own.
    const long start = FakeClock::wall;
    const uint32_t started = FakeClock::now;
    script.on_sleep = [&]() {
        FakeClock::wall = start + (FakeClock::now - started) / 1000;
        note_fall_delays(&delays);
    };
    const int endings[] = {BUTTON_P1_WINS,  BUTTON_P1_WINS, BUTTON_P2_WINS, BUTTON_P1_WINS,
                           BUTTON_P1_LOSES, BUTTON_P1_WINS, BUTTON_P2_WINS, BUTTON_P1_WINS};
    for (int k = 0; k < 8; k++) at(1000 * k + 500, endings[k], false);
    at(8500, BUTTON_START, true);
    play_AI_VS_AI(&colors, &pieces, &sounds, grids, &first, &second);
    FakeClock::wall = start;
    EXPECT_TRUE(notices.empty()) << "the next game starts at once";
    ASSERT_GE(delays.size(), 3u) << "the level changes from game to game";
    for (const auto& [one, two] : delays) {
        EXPECT_EQ(one, two);
        EXPECT_GE(one, fall_delay_for_level(8));
    }

    // The tallies stand left and right of the shared column of result symbols.
    auto tallies = [] {
        std::vector<Uint32> pixels;
        for (const SDL_Rect& slot : layout.adjust_slot[0])
            for (int y = slot.y; y < slot.y + slot.h; y++)
                for (int x = slot.x - 60; x < slot.x + slot.w + 60; x++)
                    pixels.push_back(pixel_at(widget_layer, x, y));
        return pixels;
    };
    const std::vector<Uint32> drawn = tallies();
    int expected1[3] = {5, 2, 1}, expected2[3] = {2, 6, 0};
    draw_background(screen, block_width(&colors), grids, levels, expected1, expected2,
                    started_game.name);
    EXPECT_TRUE(drawn == tallies()) << "the tallies drawn are not 5-2-1 and 2-6-0";
}

TEST_F(Drivers, WindowCloseEndsTheComputerGamesAtOnce) {
    AI_Player first = idle_player("First"), second = idle_player("Second");
    person player{"Tester", 4};
    prepare(GAME_SINGLE_VS_AI, 0, 0);
    script.events.emplace(FakeClock::now + 100, quit_event());
    EXPECT_EQ(play_SINGLE_VS_AI(&colors, &pieces, &sounds, grids, &player, &first), 4);
    EXPECT_TRUE(quit_requested());
    set_quit_requested(false);
    for (Grid& g : grids) release_grid(&g);
    prepare(GAME_AI_VS_AI, 0, 0);
    script.events.emplace(FakeClock::now + 100, quit_event());
    play_AI_VS_AI(&colors, &pieces, &sounds, grids, &first, &second);
    EXPECT_TRUE(quit_requested());
    EXPECT_TRUE(notices.empty());
}

// The computer's board takes a colour style drawn at random (the first draw after the
// boards' seed, which comes from the clock); the person's board keeps the chosen one.
TEST_F(Drivers, TheComputersBoardTakesTheRandomColourStyle) {
    ASSERT_GE(colors.num_style, 2);
    const int drawn = (colors.choice + 1) % colors.num_style;
    const long wall = FakeClock::wall;
    FakeClock::wall = static_cast<long>(
        seed_giving(0, static_cast<uint16_t>(colors.num_style), static_cast<uint16_t>(drawn)));
    person player{"Tester", 2};
    AI_Player computer = idle_player("Idle");
    prepare(GAME_SINGLE_VS_AI, 0, 0);
    script.events.emplace(FakeClock::now + 100, quit_event());
    play_SINGLE_VS_AI(&colors, &pieces, &sounds, grids, &player, &computer);
    FakeClock::wall = wall;
    set_quit_requested(false);
    EXPECT_EQ(started_game.cs[0], colors.style[colors.choice]);
    EXPECT_EQ(started_game.cs[1], colors.style[drawn]);
}

TEST(RestoreChoices, OnlyValidRememberedValuesAreTaken) {
    KeepOptions keep;
    piece_styles ps;
    ps.num_style = 2;
    ps.choice = 1;
    color_styles cs;
    cs.num_style = 3;
    cs.choice = 2;
    sound_styles ss;
    ss.num_style = 1;
    ss.choice = 0;
    set_default_options();
    Options.color_style = 7;  // only three colour styles loaded
    Options.piece_style = 0;
    Options.sound_style = -1;
    for (int remembered : {6, -1, 42}) {
        Options.game_style = remembered;
        gametype = 3;
        restore_choices(&ps, &cs, &ss);
        EXPECT_EQ(gametype, GAME_SINGLE) << remembered;
    }
    EXPECT_EQ(cs.choice, 2);
    EXPECT_EQ(ps.choice, 0);
    EXPECT_EQ(ss.choice, 0);
    Options.game_style = 5;
    restore_choices(&ps, &cs, &ss);
    EXPECT_EQ(gametype, GAME_AI_VS_AI);
}

// A colour style remembered by name is found wherever the list now has it; a name not
// found, or none, leaves the number to decide as before.
TEST(RestoreChoices, AColourStyleRememberedByNameSurvivesAnAddedStyle) {
    KeepOptions keep;
    struct Case {
        std::vector<std::string> now;
        const char* remembered;
        int expected;
    } cases[] = {
        {{"Default Bright", "Jewels", "Pastel Soft"}, "Jewels", 1},
        {{"Default Bright", "Jewels", "Marked Shapes", "Pastel Soft"}, "Pastel Soft", 3},
        {{"Default Bright", "Jewels", "Marked Shapes", "Pastel Soft"}, "Gone Away", 2},
        {{"Default Bright", "Jewels", "Marked Shapes", "Pastel Soft"}, "", 2},
    };
    for (const Case& c : cases) {
        std::vector<color_style> styles(c.now.size());
        color_styles cs;
        for (size_t i = 0; i < c.now.size(); ++i) {
            styles[i].name = c.now[i];
            cs.style.push_back(&styles[i]);
        }
        cs.num_style = static_cast<int>(cs.style.size());
        piece_styles ps;
        sound_styles ss;
        ps.num_style = ss.num_style = 1;
        set_default_options();
        Options.color_style = 2;  // the number saved before the style was added
        color_style_name = c.remembered;
        restore_choices(&ps, &cs, &ss);
        EXPECT_EQ(cs.choice, c.expected) << c.remembered;
    }
    color_style_name.clear();
}

TEST(RestoreChoices, ARememberedStyleLiesBelowTheNumberOfStyles) {
    KeepOptions keep;
    for (int remembered : {3, 2}) {  // three styles of each kind are loaded
        piece_styles ps;
        color_styles cs;
        sound_styles ss;
        ps.num_style = cs.num_style = ss.num_style = 3;
        ps.choice = cs.choice = ss.choice = 0;
        set_default_options();
        Options.color_style = Options.piece_style = Options.sound_style = remembered;
        restore_choices(&ps, &cs, &ss);
        const int expected = remembered < 3 ? remembered : 0;
        EXPECT_EQ(cs.choice, expected) << remembered;
        EXPECT_EQ(ps.choice, expected) << remembered;
        EXPECT_EQ(ss.choice, expected) << remembered;
    }
}
