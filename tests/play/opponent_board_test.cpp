// The peer's board taken in as the opponent's board.
#include <gtest/gtest.h>

#include "play/play.h"

// Checks how the peer's board is taken in. opponent_cells_valid accepts a cell that is zero, at
// most the colour count given (7 here), or 255, and rejects 8 and 254. take_opponent_board copies
// the cells, turns a cell that became empty into CELL_VACATED, and marks each changed cell and its
// four neighbours as changed.
TEST(OpponentBoard, OnlyCellsTheColourStyleCanHoldAreValid) {
    struct Case {
        uint8_t cell;
        bool valid;
    } cases[] = {{0, true}, {1, true}, {7, true}, {8, false}, {254, false}, {255, true}};
    for (const Case& c : cases) {
        uint8_t cells[3] = {0, c.cell, 255};
        EXPECT_EQ(opponent_cells_valid(cells, 3, 7), c.valid) << int(c.cell);
    }
}

TEST(OpponentBoard, ChangedCellsAndNeighboursAreMarkedAndEmptiedCellsVacated) {
    Grid g = generate_board(4, 3, 0);
    for (int i = 0; i < 12; i++) g.contents[i] = g.changed[i] = 0;
    g.contents[cell_index(g, 1, 1)] = 5;
    uint8_t cells[12] = {};
    cells[cell_index(g, 3, 2)] = 2;  // a new block in the corner; (1,1) emptied
    take_opponent_board(&g, cells);
    EXPECT_EQ(g.contents[cell_index(g, 1, 1)], CELL_VACATED);
    EXPECT_EQ(g.contents[cell_index(g, 3, 2)], 2);
    // (1,1) marks itself, (0,1), (2,1), (1,0) and (1,2); (3,2) marks itself, (2,2) and (3,1).
    const char* expected_changed =
        ".#.."
        "####"
        ".###";
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(g.changed[cell_index(g, x, y)] != 0, expected_changed[y * 4 + x] == '#')
                << x << "," << y;
    release_grid(&g);
}
