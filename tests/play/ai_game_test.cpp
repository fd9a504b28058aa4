// Whole games between the built-in computer players, headless on a fake clock.
#include <string>
#include <vector>

#include "game_script.h"

namespace {

// The real players with their moves recorded, one wrapper per side of the board.
AI_Player* real[2];
// Each list holds, in order, every request the real player returned for that side; play clears
// both before each game.
std::vector<int> moves_made[2];
// Forwards to the real player of that side and records its answer, so the game plays exactly as
// with the real player while the test sees every move.
int recorded_move(int side, void* st, const Grid* g, play_piece* a, play_piece* b, int x, int y,
                  int rot) {
    const int request = real[side]->move(st, g, a, b, x, y, rot);
    moves_made[side].push_back(request);
    return request;
}
// The move hook takes no side argument, so each side needs its own plain function that binds 0 or
// 1.
int move_of_player_1(void* st, const Grid* g, play_piece* a, play_piece* b, int x, int y, int rot) {
    return recorded_move(0, st, g, a, b, x, y, rot);
}
int move_of_player_2(void* st, const Grid* g, play_piece* a, play_piece* b, int x, int y, int rot) {
    return recorded_move(1, st, g, a, b, x, y, rot);
}

class ComputerGame : public EventLoop {
protected:
    // Setting up the players prints, so that output is captured and dropped; players lives for the
    // whole suite and is released in TearDownTestSuite.
    static void SetUpTestSuite() {
        EventLoop::SetUpTestSuite();
        testing::internal::CaptureStdout();
        players = AI_Players_Setup();
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() {
        release_ai_players(players);
        EventLoop::TearDownTestSuite();
    }

    struct Outcome {
        int returned;
        int adjust[2];
        std::vector<int> moves[2];
        std::vector<uint8_t> boards;
    };

    // One game of computer against computer from fixed seeds and the same fake time.
    Outcome play(int first, int second, int level) {
        // A fixed fake time, seed 31337 for the boards and 4242 for run make each game repeatable;
        // give_up_at an hour later stops a game that would never end.
        FakeClock::now = 10000;
        script.give_up_at = FakeClock::now + 3600 * 1000;
        // The previous game's boards are released before prepare builds new ones.
        for (Grid& g : grids) release_grid(&g);
        prepare(GAME_AI_VS_AI, level, level, 31337);
        real[0] = &players->player[first];
        real[1] = &players->player[second];
        // Copies of the real players keep all their other hooks; only move is swapped for a
        // recorder, which reads real[], so real must be set first.
        AI_Player sides[2] = {*real[0], *real[1]};
        sides[0].move = move_of_player_1;
        sides[1].move = move_of_player_2;
        AI_Player* ai[2] = {&sides[0], &sides[1]};
        moves_made[0].clear();
        moves_made[1].clear();
        Outcome out{};
        int time_left = 120;
        testing::internal::CaptureStdout();  // Velm's diagnostics
        out.returned = run(&time_left, 0, KIND_COMPUTER, KIND_COMPUTER, 4242, ai);
        testing::internal::GetCapturedStdout();
        out.adjust[0] = adjust[0];
        out.adjust[1] = adjust[1];
        out.moves[0] = moves_made[0];
        out.moves[1] = moves_made[1];
        // Both grids' cells, w * h of each, are joined so two games' final boards compare as one
        // vector.
        for (const Grid& g : grids)
            out.boards.insert(out.boards.end(), g.contents, g.contents + g.w * g.h);
        return out;
    }

    static inline AI_Players* players;
};

// Twelve ordered pairs of the four players, each a game at level 4: run returns 0, both sides get
// a result, both moved, and the private records are gone.
TEST_F(ComputerGame, EveryPlayerAgainstEveryOtherPlaysToAResult) {
    for (int first = 0; first < 4; ++first) {
        for (int second = 0; second < 4; ++second) {
            if (first == second) continue;
            const Outcome o = play(first, second, 4);
            const std::string match =
                std::string(players->player[first].name) + " vs " + players->player[second].name;
            EXPECT_EQ(o.returned, 0) << match;
            EXPECT_NE(o.adjust[0], RESULT_NONE) << match;
            EXPECT_NE(o.adjust[1], RESULT_NONE) << match;
            EXPECT_FALSE(o.moves[0].empty() || o.moves[1].empty()) << match;
            EXPECT_EQ(State[0].ai_state, nullptr) << "private records released with the game";
            EXPECT_EQ(State[1].ai_state, nullptr);
        }
    }
}

// Each player meets the next, wrapping 3 to 0, twice at level 6; moves, boards and the first
// side's result must match exactly.
TEST_F(ComputerGame, SameSeedAndClockMakeTheSameMoves) {
    for (int first = 0; first < 4; ++first) {
        const int second = (first + 1) % 4;
        const Outcome a = play(first, second, 6);
        const Outcome b = play(first, second, 6);
        EXPECT_EQ(a.moves[0], b.moves[0]) << players->player[first].name;
        EXPECT_EQ(a.moves[1], b.moves[1]) << players->player[second].name;
        EXPECT_EQ(a.boards, b.boards);
        EXPECT_EQ(a.adjust[0], b.adjust[0]);
    }
}

// A computer player that drops every piece at once and notes what the loop asks of it.
struct SpyRecord {
    int thinks = 0;
    int thinks_while_blanked = 0;
    int resets = 0;
    uint32_t piece_at_reset = 0;  // State's piece seed when the last reset came
    int moves_without_reset = 0;  // move requests for a piece no reset was made for
} spy;
// Its address serves as the spy's private state; its value is never read.
int record;
// Notes board 1's piece seed at each reset, so spy_move can tell whether the piece it is asked
// about had one.
void* spy_reset(void*, const Grid*) {
    spy.resets++;
    spy.piece_at_reset = State[1].piece_seed;
    return &record;
}
void spy_think(void*, const Grid*, play_piece*, play_piece*, int, int, int) {
    spy.thinks++;
    if (!State[1].visible) spy.thinks_while_blanked++;
}
// Answers REQ_DROP to every request, so each piece falls at once and new pieces keep coming.
int spy_move(void*, const Grid*, play_piece*, play_piece*, int, int, int) {
    if (State[1].piece_seed != spy.piece_at_reset) spy.moves_without_reset++;
    return REQ_DROP;
}

// A person who does nothing against the spy for eight seconds; the spy's board is blanked
// after one.
TEST_F(ComputerGame, TheComputerRestartsForEveryPieceAndRestsWhileBlanked) {
    spy = SpyRecord{};
    AI_Player spy_player{"Spy", "drops", spy_move, spy_think, spy_reset, 0, nullptr, nullptr};
    AI_Player* ai[2] = {nullptr, &spy_player};
    prepare(GAME_SINGLE_VS_AI, 2, 2);
    const uint32_t start = FakeClock::now;
    script.give_up_at = start + 8000;
    bool blanked = false, seen_blank = false;
    // Blanks board 1 once, as the fake clock passes a second, and notes whether any sleep saw it
    // hidden.
    script.on_sleep = [&]() {
        if (!blanked && FakeClock::now >= start + 1000) {
            blank_board(1);
            blanked = true;
        }
        seen_blank = seen_blank || !State[1].visible;
    };
    int time_left = 120;
    testing::internal::CaptureStdout();
    run(&time_left, 0, KIND_PERSON, KIND_COMPUTER, 4242, ai);
    testing::internal::GetCapturedStdout();
    const uint32_t first_piece = 4242 + 2;  // the game's seed, its two pieces drawn
    ASSERT_TRUE(seen_blank);
    EXPECT_GT(spy.thinks, 0);
    EXPECT_EQ(spy.thinks_while_blanked, 0);
    // The seed rises once per piece drawn, so three or more above first_piece means at least three
    // more pieces came.
    EXPECT_GE(State[1].piece_seed - first_piece, 3u) << "several pieces came in";
    EXPECT_EQ(spy.moves_without_reset, 0);
    EXPECT_GE(spy.resets, 4);
}

}  // namespace
