// The shared drop simulation: fit, landing, clearing and gravity run to completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/simulate.h"
#include "board/power.h"
#include "support.h"

namespace {

// Each test builds its own 10x20 board, so cases share no state, and the destructor frees the
// grid's arrays.
struct Board {
    Grid g = generate_board(10, 20, 0);
    ~Board() { release_grid(&g); }
    // The bottom rows as pictures, '.' for empty, 'g' for garbage, digits for colours.
    std::vector<std::string> bottom(int rows) const {
        std::vector<std::string> out;
        for (int y = g.h - rows; y < g.h; ++y) {
            std::string line;
            for (int x = 0; x < g.w; ++x) {
                const uint8_t v = g.contents[cell_index(g, x, y)];
                // Values of 10 and above print as '?', so an unexpected cell value shows up in a
                // failed picture comparison instead of passing as a colour digit.
                line += v == 0 ? '.' : v == 1 ? 'g' : v < 10 ? static_cast<char>('0' + v) : '?';
            }
            out.push_back(line);
        }
        return out;
    }
    // Scans all w*h cells; the tests use it with CELL_VACATED to show the simulation left no
    // vacated cells behind.
    int count(uint8_t v) const {
        int n = 0;
        for (int i = 0; i < g.w * g.h; ++i) n += g.contents[i] == v;
        return n;
    }
};

const piece_shape kSquare = shape_of({{"##", "##"}});
const piece_shape kDot = shape_of({{"#"}});

TEST(DropPieceOnGrid, PieceThatDoesNotFitLeavesTheBoardUntouched) {
    Board b;
    fill_bottom(&b.g, {"..g.......", "gggg.ggggg"});
    const play_piece square = piece_of(kSquare);
    struct Case {
        int x, y;
    } cases[] = {{1, 17}, {-1, 5}, {9, 5}, {4, -1}, {4, 19}};
    for (const Case& c : cases) {
        // 200 is the 10x20 board; contents, fall and changed are all kept so a rejected drop is
        // shown to write nothing at all.
        std::vector<uint8_t> before(b.g.contents, b.g.contents + 200);
        std::vector<uint8_t> fall(b.g.fall, b.g.fall + 200);
        std::vector<uint8_t> changed(b.g.changed, b.g.changed + 200);
        EXPECT_EQ(drop_piece_on_grid(&b.g, &square, c.x, c.y, 0), -1) << c.x << "," << c.y;
        EXPECT_EQ(std::vector<uint8_t>(b.g.contents, b.g.contents + 200), before);
        EXPECT_EQ(std::vector<uint8_t>(b.g.fall, b.g.fall + 200), fall);
        EXPECT_EQ(std::vector<uint8_t>(b.g.changed, b.g.changed + 200), changed);
    }
}

TEST(DropPieceOnGrid, TwoRowsClearedAndTheBoardSettled) {
    Board b;
    fill_bottom(&b.g, {"3.........", "gggggggg..", "gggggggg.."});
    const play_piece square = piece_of(kSquare);
    // The square at columns 8-9 lands on the floor and completes rows 18 and 19; both clear, the 3
    // falls from row 17 to 19, and the result is the cleared-row count, 2.
    EXPECT_EQ(drop_piece_on_grid(&b.g, &square, 8, 0, 0), 2);
    EXPECT_EQ(b.bottom(3), (std::vector<std::string>{"..........", "..........", "3........."}));
    EXPECT_EQ(b.count(CELL_VACATED), 0);
    EXPECT_EQ(b.g.fall[cell_index(b.g, 0, 19)], FALL_RESTING);
}

// Gravity runs after every landing: blocks of the piece that hang over empty cells with
// no same-coloured neighbour to hold them fall on.
TEST(DropPieceOnGrid, LandsOnTheFirstObstacleAndLetsUnsupportedBlocksFall) {
    Board b;
    fill_bottom(&b.g, {"....g.....", "gggggggg.."});
    const play_piece square = piece_of(kSquare);
    // The square stops on the g at (4,18); its left column hangs over empty cells beside different
    // colours, so those two blocks drop one row, and no row clears.
    EXPECT_EQ(drop_piece_on_grid(&b.g, &square, 3, 2, 0), 0);
    EXPECT_EQ(b.bottom(4),
              (std::vector<std::string>{"....3.....", "...25.....", "...4g.....", "gggggggg.."}));
}

TEST(DropPieceOnGrid, BlocksFallingAfterAClearCanCompleteMoreRows) {
    Board b;
    fill_bottom(&b.g, {"4.........", "gggggggg.g", ".ggggggggg", "ggggggggg."});
    const play_piece dot = piece_of(kDot);
    // The dot lands at (8,17) and completes that row; once it clears, the 4 falls into the gap at
    // (0,18) and completes it too, so two rows go.
    EXPECT_EQ(drop_piece_on_grid(&b.g, &dot, 8, 0, 0), 2);
    EXPECT_EQ(b.bottom(2), (std::vector<std::string>{"..........", "ggggggggg."}));
    EXPECT_EQ(b.count(CELL_VACATED), 0);
}

// The simulation never sounds: the board library has no sound to play.
TEST(DropPieceOnGrid, PowerPieceActsWhereItLands) {
    Board b;
    fill_bottom(&b.g, {"..3.......", ".g4g......", "gggg.ggggg"});
    play_piece bomb = piece_of(kDot);
    bomb.special = POWER_BOMB;
    EXPECT_EQ(drop_piece_on_grid(&b.g, &bomb, 2, 0, 0), 0);
    // The bomb lands on the 3 and blasts it away with itself.
    EXPECT_EQ(b.bottom(3), (std::vector<std::string>{"..........", ".g4g......", "gggg.ggggg"}));
    EXPECT_EQ(b.count(CELL_VACATED), 0);
}

TEST(OccupiedOrOutside, CellsOffTheBoardCountAsOccupied) {
    Board b;
    fill_bottom(&b.g, {"g........."});
    // Garbage at (0,19) is occupied and (1,19) is empty; every probe past an edge reads as
    // occupied.
    EXPECT_TRUE(occupied_or_outside(&b.g, 0, 19));
    EXPECT_FALSE(occupied_or_outside(&b.g, 1, 19));
    for (auto [x, y] : {std::pair{-1, 5}, {10, 5}, {3, -1}, {3, 20}})
        EXPECT_TRUE(occupied_or_outside(&b.g, x, y)) << x << "," << y;
}

}  // namespace
