/*
 * Tests handle_special, which applies a landed power piece to the board given its row, then its
 * column. Kind 0 vacates the piece's footprint and its orthogonal neighbours, and kind 3 vacates
 * the piece and the colour group it touches. Kind 1 repaints the coloured region it touches in the
 * board's most common colour, and kind 2 pushes the block below it into the lowest empty cell of
 * its column. Kind 4 changes nothing. Vacated cells read 255, garbage reads 1 and colours start at
 * 2. most_common_color is also tested on its own for ties and for ignoring vacated cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid.h"
#include "board/power.h"

namespace {

constexpr uint8_t RED = 2, BLUE = 3, GREEN = 4, YELLOW = 5;

// A shape whose rotation 0 is drawn with '#' for blocks; other rotations stay empty.
piece_shape shape_of(const std::vector<std::string>& rows) {
    piece_shape s;
    s.dim = static_cast<int>(rows.size());
    // Every rotation is sized dim×dim, but only rotation 0 gets blocks.
    for (auto& b : s.bitmap) b.assign(s.dim * s.dim, 0);
    uint8_t n = 0;
    for (int i = 0; i < s.dim; ++i)
        for (int j = 0; j < s.dim; ++j)
            if (rows[i][j] == '#') s.bitmap[0][j + i * s.dim] = ++n;
    s.num_blocks = n;
    return s;
}

struct Board {
    // An empty 10×20 level-zero board that the destructor releases.
    Grid g = generate_board(10, 20, 0);
    ~Board() { release_grid(&g); }
    // at and put go straight to contents, so no change flag is set.
    uint8_t at(int x, int y) const { return g.contents[cell_index(g, x, y)]; }
    void put(int x, int y, uint8_t v) { g.contents[cell_index(g, x, y)] = v; }
    int count(uint8_t v) const {
        int n = 0;
        for (int i = 0; i < g.w * g.h; ++i) n += g.contents[i] == v;
        return n;
    }
    std::vector<uint8_t> snapshot() const { return {g.contents, g.contents + g.w * g.h}; }
};

class PowerTest : public ::testing::Test {
protected:
    play_piece piece_of(const piece_shape& s, int special) {
        play_piece p;
        // base is a non-const pointer, hence the cast; the shape outlives each call in these
        // tests.
        p.base = const_cast<piece_shape*>(&s);
        p.special = special;
        return p;
    }
};

TEST_F(PowerTest, BombInCornerVacatesFootprintAndNeighboursOnly) {
    Board b;
    const piece_shape sq = shape_of({"##", "##"});
    play_piece bomb = piece_of(sq, 0);
    handle_special(&bomb, 0, 0, 0, &b.g);
    // The 2×2 bomb in the top left corner vacates its four cells plus the two to its right and the
    // two below it, eight in all.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}})
        EXPECT_EQ(b.at(x, y), 255) << x << "," << y;
    EXPECT_EQ(b.count(255), 8);
    EXPECT_EQ(b.count(0), 200 - 8);
}

TEST_F(PowerTest, BombHangingOffTheBoardTouchesOnlyBoardCells) {
    Board b;
    b.put(9, 19, RED);
    const piece_shape sq = shape_of({"##", "##"});
    play_piece bomb = piece_of(sq, 0);
    // Three of the four footprint cells lie outside, right of and below the board.
    handle_special(&bomb, 19, 9, 0, &b.g);
    EXPECT_EQ(b.at(9, 19), 255);
    EXPECT_EQ(b.at(8, 19), 255);
    EXPECT_EQ(b.at(9, 18), 255);
    // Only (9,19) of the footprint lies on the board, together with its neighbours (8,19) and
    // (9,18).
    EXPECT_EQ(b.count(255), 3);
}

TEST_F(PowerTest, SkullVacatesTouchingColourGroupButNotOthersOrGarbage) {
    Board b;
    // Skull lands at (0,19). Red group of five to its right, touching a blue pair.
    for (auto [x, y] : {std::pair{1, 19}, {2, 19}, {3, 19}, {3, 18}, {3, 17}}) b.put(x, y, RED);
    b.put(4, 19, BLUE);
    b.put(4, 18, BLUE);
    b.put(0, 18, 1);    // garbage above the skull
    b.put(6, 19, RED);  // same colour but not connected
    const piece_shape one = shape_of({"#"});
    play_piece skull = piece_of(one, 3);
    // The group spreads through orthogonally joined red cells from the skull's neighbour. The blue
    // cells touching it, the garbage above and the detached red all stay.
    handle_special(&skull, 19, 0, 0, &b.g);
    for (auto [x, y] : {std::pair{1, 19}, {2, 19}, {3, 19}, {3, 18}, {3, 17}})
        EXPECT_EQ(b.at(x, y), 255) << x << "," << y;
    EXPECT_EQ(b.at(0, 19), 255);
    EXPECT_EQ(b.at(4, 19), BLUE);
    EXPECT_EQ(b.at(4, 18), BLUE);
    EXPECT_EQ(b.at(0, 18), 1);
    EXPECT_EQ(b.at(6, 19), RED);
}

TEST_F(PowerTest, DripOnAllGarbageBoardTurnsItsConnectedBlocksToGarbage) {
    Board b;
    for (int x = 0; x < 10; x += 2) b.put(x, 19, 1);
    const piece_shape pair = shape_of({"##", ".."});
    play_piece drip = piece_of(pair, 1);
    // The board holds no colour, so the most common value is garbage and the drip's own cells
    // become 1.
    handle_special(&drip, 18, 4, 0, &b.g);
    EXPECT_EQ(b.at(4, 18), 1);
    EXPECT_EQ(b.at(5, 18), 1);
    EXPECT_EQ(b.at(5, 19), 0);
}

TEST_F(PowerTest, DripRepaintsTouchingRegionInMostCommonColour) {
    Board b;
    for (int x = 0; x < 6; ++x) b.put(x, 19, RED);  // red is the most common colour
    // Blue-and-green region right of the drip, across rows 15..16.
    b.put(6, 15, BLUE);
    b.put(7, 15, GREEN);
    b.put(7, 16, BLUE);
    b.put(8, 16, GREEN);
    b.put(9, 9, BLUE);  // not connected: keeps its colour
    const piece_shape square = shape_of({"##", "##"});
    play_piece drip = piece_of(square, 1);
    // Red counts 6, blue 3 and green 2 before the drip lands, so the drip and every coloured cell
    // joined to it turn red, and nothing is left vacated.
    handle_special(&drip, 15, 4, 0, &b.g);
    for (auto [x, y] :
         {std::pair{4, 15}, {5, 15}, {4, 16}, {5, 16}, {6, 15}, {7, 15}, {7, 16}, {8, 16}})
        EXPECT_EQ(b.at(x, y), RED) << x << "," << y;
    EXPECT_EQ(b.at(9, 9), BLUE);
    EXPECT_EQ(b.count(255), 0);
}

TEST_F(PowerTest, DripLeavesGarbageAndWhatLiesBeyondIt) {
    Board b;
    for (int x = 0; x < 6; ++x) b.put(x, 19, RED);
    b.put(6, 10, 1);     // garbage right of the drip
    b.put(7, 10, BLUE);  // reachable only through the garbage
    const piece_shape one = shape_of({"#"});
    play_piece drip = piece_of(one, 1);
    // Garbage stops the spread, and with no coloured cell touched the drip's own cell is left
    // vacated.
    handle_special(&drip, 10, 5, 0, &b.g);
    EXPECT_EQ(b.at(6, 10), 1);
    EXPECT_EQ(b.at(7, 10), BLUE);
    EXPECT_EQ(b.at(5, 10), 255);
}

TEST_F(PowerTest, OneBlockDripTouchingNothingLeavesAVacatedCell) {
    Board b;
    b.put(0, 19, BLUE);
    const piece_shape one = shape_of({"#"});
    play_piece drip = piece_of(one, 1);
    handle_special(&drip, 10, 5, 0, &b.g);
    EXPECT_EQ(b.at(5, 10), 255);
    EXPECT_EQ(b.at(0, 19), BLUE);
}

TEST(MostCommonColour, TiesGoToTheSmallestAndVacatedCellsAreNoColour) {
    Board b;
    b.put(0, 19, YELLOW);
    b.put(1, 19, BLUE);
    b.put(2, 19, YELLOW);
    b.put(3, 19, BLUE);
    for (int x = 0; x < 10; ++x) b.put(x, 18, 255);
    // Blue (3) and yellow (5) tie at two cells each; the ten 255 cells would outnumber both but
    // are not counted.
    EXPECT_EQ(most_common_color(&b.g), BLUE);
}

// Each drip counts its own board: nothing carries over from the one before.
TEST(MostCommonColour, CountedAfreshEachTime) {
    Board blues, greens, garbage;
    for (int x = 0; x < 8; ++x) blues.put(x, 19, BLUE);
    greens.put(0, 19, GREEN);
    greens.put(1, 19, GREEN);
    garbage.put(0, 19, 1);
    EXPECT_EQ(most_common_color(&blues.g), BLUE);
    EXPECT_EQ(most_common_color(&greens.g), GREEN);
    // A board holding only garbage gives 1.
    EXPECT_EQ(most_common_color(&garbage.g), 1);
}

TEST_F(PowerTest, DownArrowPushesBlockIntoBottomMostHole) {
    Board b;
    const int x = 4;
    for (int y = 10; y <= 18; ++y)
        if (y != 15) b.put(x, y, y == 10 ? RED : GREEN);
    const piece_shape one = shape_of({"#"});
    play_piece arrow = piece_of(one, 2);
    // The red block right below the arrow at row 10 goes to row 19, the lowest empty cell, not to
    // the higher hole at 15. The arrow's cell and row 10 are vacated, and the green stack stays in
    // place.
    handle_special(&arrow, 9, x, 0, &b.g);
    EXPECT_EQ(b.at(x, 19), RED);
    EXPECT_EQ(b.at(x, 15), 0);
    EXPECT_EQ(b.at(x, 10), 255);
    EXPECT_EQ(b.at(x, 9), 255);
    EXPECT_EQ(b.at(x, 11), GREEN);
}

TEST_F(PowerTest, DownArrowWithoutHoleBelowOnlyVacatesItself) {
    Board b;
    for (int y = 15; y < 20; ++y) b.put(2, y, GREEN);
    std::vector<uint8_t> before = b.snapshot();
    const piece_shape one = shape_of({"#"});
    play_piece arrow = piece_of(one, 2);
    handle_special(&arrow, 14, 2, 0, &b.g);
    // Only the arrow's own cell changes.
    before[cell_index(b.g, 2, 14)] = 255;
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(PowerTest, UnknownKindDoesNothing) {
    Board b;
    b.put(3, 6, RED);
    const std::vector<uint8_t> before = b.snapshot();
    const piece_shape one = shape_of({"#"});
    play_piece p = piece_of(one, 4);
    // Kind 4 leaves even the piece's own cell untouched.
    handle_special(&p, 5, 3, 0, &b.g);
    EXPECT_EQ(b.snapshot(), before);
}

}  // namespace
