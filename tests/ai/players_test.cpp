// The table of built-in computer players and the checks every operation makes.
#include <gtest/gtest.h>

#include <string>

#include "ai/ai.h"
#include "core/rules.h"
#include "support.h"

namespace {

// The four players every version has come with, first in the table whatever is added
// after them; the count announced is the table's.
TEST(AIPlayers, TableAnnouncedAtStartUpWithTheFourFirst) {
    testing::internal::CaptureStdout();
    AI_Players* players = AI_Players_Setup();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AI_Players_Set| AI Players Initialized (" +
                                                          std::to_string(players->num_player) +
                                                          " AIs).\n");
    const char* names[] = {"Simple Robot", "Rovoveder", "Velm", "Double-Think"};
    const char* descriptions[] = {"An introductory opponent.", "Warp-speed heuristics.",
                                  "Pell's codified wit and wisdom.", "Brilliant but slow."};
    ASSERT_GE(players->num_player, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(players->player[i].name, names[i]);
        EXPECT_STREQ(players->player[i].description, descriptions[i]);
    }
    for (int i = 0; i < players->num_player; ++i) {
        const AI_Player& p = players->player[i];
        EXPECT_EQ(p.delay_factor, 0) << p.name;
        ASSERT_TRUE(p.move && p.think && p.reset && p.release) << p.name;
    }
    // The two simplest share everything but their thinking.
    EXPECT_EQ(players->player[0].move, players->player[1].move);
    EXPECT_EQ(players->player[0].reset, players->player[1].reset);
    EXPECT_NE(players->player[0].think, players->player[1].think);
    release_ai_players(players);
}

// The README counts the players and names each of them.
TEST(AIPlayers, ReadmeNamesTheTable) {
    const std::string readme = prose_of(OBRIX_README);
    AI_Players* players = AI_Players_Setup();
    const char* count = count_word(players->num_player);
    ASSERT_NE(count, nullptr);
    const std::string counted = std::string("one of ") + count + " computer players";
    EXPECT_NE(readme.find(counted), std::string::npos) << counted;
    for (int i = 0; i < players->num_player; ++i) {
        const char* name = players->player[i].name;
        EXPECT_NE(readme.find(name), std::string::npos) << name;
    }
    release_ai_players(players);
}

// The built-in table with a board and a piece to show its players.
class EachPlayer : public ::testing::Test {
protected:
    AI_Players* players = AI_Players_Setup();
    Grid g = generate_board(10, 20, 0);
    piece_shape square = shape_of({{"##", "##"}});
    play_piece p = piece_of(square);
    ~EachPlayer() override {
        release_grid(&g);
        release_ai_players(players);
    }
};

TEST_F(EachPlayer, StartsFreshAndIsReusedWithinAGame) {
    for (int i = 0; i < players->num_player; ++i) {
        const AI_Player& ai = players->player[i];
        void* state = ai.reset(nullptr, &g);
        ASSERT_NE(state, nullptr) << ai.name;
        ai.think(state, &g, &p, &p, 4, 0, 0);
        EXPECT_EQ(ai.reset(state, &g), state) << ai.name;
        const int request = ai.move(state, &g, &p, &p, 4, 0, 0);
        EXPECT_TRUE(request >= REQ_NONE && request <= REQ_DROP) << ai.name;
        ai.release(state);
    }
}

// Each player says whether its search for the piece still has work; a clock that stands
// on a multiple of 4 lets even Simple Robot think on every call.
TEST_F(EachPlayer, SaysWhileItsSearchGoesOn) {
    FakeClock::install(1000);
    for (int i = 0; i < players->num_player; ++i) {
        const AI_Player& ai = players->player[i];
        ASSERT_TRUE(ai.searching) << ai.name;
        EXPECT_FALSE(ai.searching(nullptr)) << ai.name;
        void* state = ai.reset(nullptr, &g);
        EXPECT_TRUE(ai.searching(state)) << ai.name;
        int calls = 0;
        while (ai.searching(state) && calls < 10000) {
            ai.think(state, &g, &p, &p, 4, 0, 0);
            calls++;
        }
        EXPECT_FALSE(ai.searching(state)) << ai.name << " after " << calls << " calls";
        ai.reset(state, &g);
        EXPECT_TRUE(ai.searching(state)) << ai.name << ": a new piece, a new search";
        ai.release(state);
    }
    FakeClock::uninstall();
}

// A fresh record aims at rotation 0; a piece turned away from it and standing aside of
// any column the player could aim at is turned first, then steered.
TEST_F(EachPlayer, TurnBeforeSteeringSideways) {
    for (int i = 0; i < players->num_player; ++i) {
        const AI_Player& ai = players->player[i];
        void* state = ai.reset(nullptr, &g);
        for (int x : {0, 9})
            EXPECT_EQ(ai.move(state, &g, &p, &p, x, 0, 1), REQ_ROTATE) << ai.name << " at " << x;
        ai.release(state);
    }
}

using EachPlayerDeathTest = EachPlayer;

TEST_F(EachPlayerDeathTest, NullRecordIsFatal) {
    for (int i = 0; i < players->num_player; ++i) {
        const AI_Player& ai = players->player[i];
        EXPECT_EXIT((stdout_to_stderr(), ai.think(nullptr, &g, &p, &p, 4, 0, 0)),
                    ::testing::ExitedWithCode(1), "Failed assertion \"state != nullptr\"")
            << ai.name;
        EXPECT_EXIT((stdout_to_stderr(), ai.move(nullptr, &g, &p, &p, 4, 0, 0)),
                    ::testing::ExitedWithCode(1), "Failed assertion \"state != nullptr\"")
            << ai.name;
    }
}

}  // namespace
