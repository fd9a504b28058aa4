/*
 * Tests the control of player 0's falling piece. The covered paths are conversion between screen
 * pixels and grid cells, position checks, where a new piece starts, sideways moves, rotation
 * kicks, drops, fall ticks with the settle delay, and pasting. Landing then covers the path where
 * a landed piece is pasted, drawn through a ScreenPresenter, sent to a PeerLink, and handed to the
 * settle cycle, including power pieces and their sounds. Piece positions are pixel coordinates in
 * pos[0]. request() applies one move at once through execute_request, and tick() runs fall_step at
 * a given time. The fixture puts a 10x20 board of 20-pixel cells at (220, 40) and restores Options
 * after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/power.h"
#include "display/display.h"
#include "core/options.h"
#include "play/play.h"
#include "play/screen_presenter.h"
#include "support.h"
#include "display/color_style.h"

namespace {

// Cell size in pixels, equal to the tiles' size, so the 10x20 board covers 200x400 pixels.
constexpr int BW = 20;
constexpr int BX = 220, BY = 40;

// A PeerLink that counts the boards sent and ignores every other message; receive_all always
// reports true.
struct SentBoards : PeerLink {
    int boards = 0;
    void send_board(const Grid*) override { ++boards; }
    void send_score(int) override {}
    void send_garbage() override {}
    void send_blank() override {}
    void send_pause() override {}
    void send_result(int) override {}
    bool receive_all(PeerEvents&) override { return true; }
};

// A board at (BX, BY) with a style of solid tiles and plain edge images for drawing.
class PieceControl : public ::testing::Test {
protected:
    Grid grids[2];
    piece_shape shape;
    color_style cs;
    sound_style ss;
    // Tests change Options, so a copy taken when the fixture is built is put back in TearDown.
    OptionsRecord saved_options = Options;

    void SetUp() override {
        init_test_display(32);
        for (Grid& g : grids) {
            g = generate_board(10, 20, 0);
            g.board = {BX, BY, 200, 400};
        }
        // State and pos are shared globals, so each test starts from a default piece and state.
        State[0] = State[1] = PlayState{};
        pos[0] = pos[1] = PiecePos{};
        // With long_settle at 0 the settle delay is 200 ms, and with 1 it is 400 ms, as
        // BlockedPieceWaitsOutTheSettleDelay shows.
        Options.long_settle = 0;
        Options.upward_rotation = 0;
        use_shape({{"#"}});
        cs.num_color = 8;
        for (int c = 0; c <= cs.num_color; ++c)
            cs.color.push_back(solid_surface(20, 20, SDL_MapRGB(screen->format, 30 * c, 200, 10)));
        cs.tile_w = cs.tile_h = 20;
        install_plain_edges();
        ss.name = "No Sound";
    }
    void TearDown() override {
        for (Grid& g : grids) release_grid(&g);
        for (SDL_Surface* s : cs.color) SDL_FreeSurface(s);
        release_edges();
        Options = saved_options;
    }
    void clear_board() {
        Grid& g = grids[0];
        for (int i = 0; i < g.w * g.h; ++i) g.contents[i] = g.fall[i] = g.changed[i] = 0;
    }

    // Each inner list is one rotation, each string a row of it, '#' a block. colormap[b] = b + 1,
    // so a one-block piece is pasted as colour 2, as the Landing tests expect.
    void use_shape(std::vector<std::vector<std::string>> rots, int special = -1) {
        shape = shape_of(std::move(rots));
        State[0].piece = play_piece{};
        State[0].piece.base = &shape;
        State[0].piece.special = special;
        for (int b = 1; b <= MAX_PIECE_BLOCKS; ++b) State[0].piece.colormap[b] = 1 + b;
    }
    // Puts the piece with its top-left cell on (col, row), plus `dy` pixels.
    void put_piece(int col, int row, int rot = 0, int dy = 0) {
        // The old position is set to the new one, so the piece starts as if it had not moved.
        pos[0].x = pos[0].old_x = BX + col * BW;
        pos[0].y = pos[0].old_y = BY + row * BW + dy;
        pos[0].rot = pos[0].old_rot = rot;
    }
    void block(int x, int y, uint8_t v = 1) { grids[0].contents[cell_index(grids[0], x, y)] = v; }
    uint8_t at(int x, int y) const { return grids[0].contents[cell_index(grids[0], x, y)]; }
    void request(int r) {
        pos[0].request = r;
        execute_request(0, BW, grids);
    }
    // A fall tick whose landing is shown as the play loop shows it.
    int tick(uint32_t now, PeerLink* peer = nullptr) {
        GameSetup game;
        game.screen = screen;
        game.cs[0] = &cs;
        game.ss[0] = &ss;
        game.grids = grids;
        game.peer = peer;
        ScreenPresenter shown(game, 1);
        return fall_step(0, BW, grids, shown, now);
    }
};

TEST_F(PieceControl, ScreenToGridRoundsNegativeOffsetsAway) {
    struct Case {
        int dx, dy, col, row;
    };
    // Pixel offsets become cells by rounding down: -1 gives -1 and -21 gives -2, where truncation
    // toward zero would give 0 and -1.
    const Case cases[] = {{0, 0, 0, 0},     {19, 19, 0, 0},     {20, 40, 1, 2},
                          {-1, -1, -1, -1}, {-20, -20, -1, -1}, {-21, -40, -2, -2}};
    for (const Case& c : cases) {
        int row = 99, col = 99;
        screen_to_grid_coords(&grids[0], BW, BX + c.dx, BY + c.dy, &row, &col);
        EXPECT_EQ(col, c.col) << c.dx;
        EXPECT_EQ(row, c.row) << c.dy;
    }
}

TEST_F(PieceControl, ExactCoordsOffACornerAreFatal) {
    int row = 0, col = 0;
    // (BX + 60, BY - 40) lies exactly on the corner of column 3, two rows above the board. An
    // offset that is not a multiple of 20 on either axis ends the process with code 1.
    screen_to_exact_grid_coords(&grids[0], BW, BX + 60, BY - 40, &row, &col);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, -2);
    EXPECT_EXIT(
        (stdout_to_stderr(), screen_to_exact_grid_coords(&grids[0], BW, BX + 61, BY, &row, &col)),
        ::testing::ExitedWithCode(1), "Failed assertion \"screen_x % blockWidth == 0\"");
    EXPECT_EXIT(
        (stdout_to_stderr(), screen_to_exact_grid_coords(&grids[0], BW, BX, BY + 5, &row, &col)),
        ::testing::ExitedWithCode(1), "Failed assertion \"screen_y % blockWidth == 0\"");
}

TEST_F(PieceControl, ValidPositionNeedsEveryBlockOnAnEmptyCell) {
    // This shape's blocks are in column 1 of its first two rows, so at (x, y) it fills (x+1, y)
    // and (x+1, y+1).
    use_shape({{".#", ".#"}});
    const play_piece* p = &State[0].piece;
    EXPECT_EQ(valid_position(p, 8, 18, 0, &grids[0]), 1);
    EXPECT_EQ(valid_position(p, 9, 18, 0, &grids[0]), 0);  // sticks out right
    EXPECT_EQ(valid_position(p, 0, 19, 0, &grids[0]), 0);  // below the floor
    EXPECT_EQ(valid_position(p, 0, -1, 0, &grids[0]), 0);  // above the top
    EXPECT_EQ(valid_position(p, -1, 5, 0, &grids[0]), 1);  // empty column may hang out
    block(1, 5, 255);
    EXPECT_EQ(valid_position(p, 0, 4, 0, &grids[0]), 0);  // vacated cells block
}

// BY + 100 is exactly row 5, which is free. One pixel lower the piece also overlaps row 6, where
// the block is, and BY + 120 is row 6 itself.
TEST_F(PieceControl, PieceBetweenRowsMustFitInBoth) {
    block(3, 6);
    EXPECT_EQ(valid_screen_position(&State[0].piece, BW, &grids[0], 0, BX + 60, BY + 100), 1);
    EXPECT_EQ(valid_screen_position(&State[0].piece, BW, &grids[0], 0, BX + 60, BY + 101), 0);
    EXPECT_EQ(valid_screen_position(&State[0].piece, BW, &grids[0], 0, BX + 60, BY + 120), 0);
}

// A 2x2 piece starts at pixel BX + 100, which is column 5, in the top row.
TEST_F(PieceControl, StartsInTheMiddleOfAnEmptyBoard) {
    use_shape({{"##", "##"}});
    EXPECT_EQ(place_this_piece(0, BW, grids), PIECE_PLACED);
    EXPECT_EQ(pos[0].x, BX + 100);
    EXPECT_EQ(pos[0].old_x, BX + 100);
    EXPECT_EQ(pos[0].y, BY);
    EXPECT_EQ(pos[0].rot, 0);
    int row = 0, col = 0;
    screen_to_grid_coords(&grids[0], BW, pos[0].x, pos[0].y, &row, &col);
    EXPECT_EQ(col, 5);
}

TEST_F(PieceControl, StartsHigherOrRotatedWhenTheTopIsBlocked) {
    // Rotation 0 has an empty top row; rotations 1..3 are one block in the top right.
    use_shape({{"...", "##.", "..."}, {"..#", "...", "..."}});
    // The block at (5,1) is under rotation 0's cells (5,1) and (6,1), so rotation 1 is used, whose
    // single block sits at (7,0). Blocking (7,0) as well makes the piece start one row above the
    // board in rotation 0, where its cells are (5,0) and (6,0).
    block(5, 1);
    EXPECT_EQ(place_this_piece(0, BW, grids), PIECE_PLACED);
    EXPECT_EQ(pos[0].y, BY);
    EXPECT_EQ(pos[0].rot, 1);
    block(7, 0);
    EXPECT_EQ(place_this_piece(0, BW, grids), PIECE_PLACED);
    EXPECT_EQ(pos[0].y, BY - 20);
    EXPECT_EQ(pos[0].rot, 0);
}

TEST_F(PieceControl, FullTopRowLeavesNoStart) {
    use_shape({{"##", "##"}});
    // With the top row full, no start is found, and pos is left two rows above the board in
    // rotation 3 with the old values the same.
    for (int x = 0; x < 10; ++x) block(x, 0);
    EXPECT_EQ(place_this_piece(0, BW, grids), PIECE_NO_ROOM);
    EXPECT_EQ(pos[0].y, BY - 40);
    EXPECT_EQ(pos[0].old_y, BY - 40);
    EXPECT_EQ(pos[0].rot, 3);
    EXPECT_EQ(pos[0].old_rot, 3);
}

TEST_F(PieceControl, SidewaysMoveSlidesUpToNinePixelsDown) {
    struct Case {
        int dy, request, moved_x, moved_dy;
    };
    // A ledge at (2,4) and (4,4); the piece sits in column 3 between rows 4 and 5.
    const Case cases[] = {{11, REQ_LEFT, -BW, 9},
                          {10, REQ_LEFT, 0, 0},
                          {11, REQ_RIGHT, BW, 9},
                          {20, REQ_RIGHT, BW, 0}};
    block(2, 4);
    block(4, 4);
    for (const Case& c : cases) {
        put_piece(3, 4, 0, c.dy);
        State[0].settle_deadline = 1234;
        request(c.request);
        EXPECT_EQ(pos[0].x, BX + 60 + c.moved_x) << c.dy << " " << c.request;
        EXPECT_EQ(pos[0].y, BY + 80 + c.dy + c.moved_dy) << c.dy << " " << c.request;
        EXPECT_EQ(State[0].settle_deadline, c.moved_x ? 0u : 1234u);
    }
}

TEST_F(PieceControl, SidewaysMoveStopsAtTheWall) {
    put_piece(0, 10);
    request(REQ_LEFT);
    EXPECT_EQ(pos[0].x, BX);
    put_piece(9, 10);
    request(REQ_RIGHT);
    EXPECT_EQ(pos[0].x, BX + 180);
}

TEST_F(PieceControl, RotationKicksRightOffTheLeftWall) {
    // At column -1, rotation 0's block is in column 0. Rotation 1 would put it in column -1, so
    // the piece is kicked one column right to BX; the rotation also clears rotate_armed and the
    // settle deadline.
    use_shape({{".#", ".."}, {"#.", ".."}});
    put_piece(-1, 10);
    State[0].rotate_armed = 1;
    State[0].settle_deadline = 500;
    request(REQ_ROTATE);
    EXPECT_EQ(pos[0].x, BX);
    EXPECT_EQ(pos[0].y, BY + 200);
    EXPECT_EQ(pos[0].rot, 1);
    EXPECT_EQ(State[0].rotate_armed, 0);
    EXPECT_EQ(State[0].settle_deadline, 0u);
}

TEST_F(PieceControl, RotationTakesTheLeftKickWhenBothFit) {
    // Rotation 1 at column 4 needs (5,10). Kicks to columns 3 and 5 would both fit, and column 3
    // is the one taken.
    use_shape({{"#.", ".."}, {".#", ".."}});
    put_piece(4, 10);
    block(5, 10);  // rotation 1 in place would need this cell
    request(REQ_ROTATE);
    EXPECT_EQ(pos[0].rot, 1);
    EXPECT_EQ(pos[0].x, BX + 3 * BW);
    EXPECT_EQ(pos[0].y, BY + 200);
}

TEST_F(PieceControl, RotationKicksDownWhenFreeAndUpOnlyWhenAllowed) {
    // Rotation 0 is one block in the middle row; rotation 1 needs the top and bottom rows.
    use_shape({{"...", "#..", "..."}, {"#..", "...", "#.."}});
    struct Case {
        bool floor_blocked;
        int upward, rot, dy;
    };
    // In place, rotation 1 needs (3,5), which is blocked. One row down it needs (3,6) and (3,8),
    // which are free unless the floor case blocks (3,8). One row up it needs (3,4) and (3,6),
    // tried only when upward_rotation is on. The settle deadline is cleared only when the piece
    // rotates.
    const Case cases[] = {{false, 0, 1, BW}, {true, 0, 0, 0}, {true, 1, 1, -BW}};
    for (const Case& c : cases) {
        clear_board();
        Options.upward_rotation = c.upward;
        block(2, 5);
        block(3, 5);
        block(4, 5);
        if (c.floor_blocked) block(3, 8);
        put_piece(3, 5);
        State[0].settle_deadline = 500;
        request(REQ_ROTATE);
        EXPECT_EQ(pos[0].rot, c.rot) << c.floor_blocked << c.upward;
        EXPECT_EQ(pos[0].x, BX + 60);
        EXPECT_EQ(pos[0].y, BY + 100 + c.dy) << c.floor_blocked << c.upward;
        EXPECT_EQ(State[0].settle_deadline, c.rot ? 0u : 500u);
    }
}

TEST_F(PieceControl, DropMovesOneRowWhenFreeAndAlwaysArmsFastFall) {
    // From row 18 the drop moves the piece to row 19; from row 19 it cannot move. Both cases still
    // set fall_step to 20, clear drop_armed and leave the settle deadline alone.
    for (int row : {18, 19}) {
        put_piece(4, row);
        State[0].fall_step = 1;
        State[0].drop_armed = 1;
        State[0].settle_deadline = 700;
        request(REQ_DROP);
        EXPECT_EQ(pos[0].y, BY + 19 * BW) << row;
        EXPECT_EQ(State[0].fall_step, 20);
        EXPECT_EQ(State[0].drop_armed, 0);
        EXPECT_EQ(State[0].settle_deadline, 700u);
    }
}

TEST_F(PieceControl, FallStepShrinksToTheRoomLeft) {
    // The piece is 13 pixels below row 18, so only 7 pixels remain to row 19. The step of 20
    // shrinks to 7 and the piece stops exactly at BY + 380 without landing.
    put_piece(4, 18, 0, 13);
    State[0].fall_step = 20;
    EXPECT_EQ(tick(1000), 0);
    EXPECT_EQ(pos[0].y, BY + 380);
    EXPECT_EQ(State[0].fall_step, 7);
    EXPECT_EQ(State[0].settle_deadline, 0u);
}

TEST_F(PieceControl, FallStepMovesOnePixelPerTick) {
    put_piece(4, 0);
    State[0].fall_step = 1;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tick(1000 + i), 0);
        EXPECT_EQ(pos[0].y, BY + i);
    }
}

TEST_F(PieceControl, BlockedPieceWaitsOutTheSettleDelay) {
    // On the floor, the first tick sets the deadline to now plus the delay. A tick 1 ms before it
    // leaves the piece falling, and the tick at the deadline pastes it and returns 1. The cell is
    // cleared for the next case.
    for (auto [long_settle, delay] : {std::pair{0, 200u}, {1, 400u}}) {
        Options.long_settle = long_settle;
        put_piece(4, 19);
        State[0].fall_step = 1;
        State[0].settle_deadline = 0;
        State[0].falling = 1;
        EXPECT_EQ(tick(1000), 0);
        EXPECT_EQ(State[0].settle_deadline, 1000 + delay);
        EXPECT_EQ(tick(1000 + delay - 1), 0);
        EXPECT_EQ(State[0].falling, 1);
        EXPECT_EQ(tick(1000 + delay), 1);
        EXPECT_EQ(at(4, 19), State[0].piece.colormap[1]);
        grids[0].contents[cell_index(grids[0], 4, 19)] = 0;
    }
}

TEST_F(PieceControl, SuccessfulMoveRestartsTheSettleDelay) {
    put_piece(4, 19);
    State[0].fall_step = 1;
    // This tick sets a deadline of 1200. The move clears it, and the next tick at 1150 starts a
    // new one at 1350, so the tick at 1200 does not land the piece.
    EXPECT_EQ(tick(1000), 0);
    request(REQ_LEFT);
    EXPECT_EQ(State[0].settle_deadline, 0u);
    EXPECT_EQ(tick(1150), 0);
    EXPECT_EQ(State[0].settle_deadline, 1350u);
    EXPECT_EQ(tick(1200), 0);
    EXPECT_EQ(tick(1349), 0);
    EXPECT_EQ(tick(1350), 1);
    EXPECT_EQ(at(3, 19), State[0].piece.colormap[1]);
}

TEST_F(PieceControl, PasteWritesColoursRestingAndMarksNeighbours) {
    use_shape({{"#.", "##"}});
    // Blocks are numbered in reading order, row by row, and each takes its colormap entry as its
    // colour.
    State[0].piece.colormap[1] = 7;
    State[0].piece.colormap[2] = 9;
    State[0].piece.colormap[3] = 4;
    paste_on_board(&State[0].piece, 2, 10, 0, &grids[0]);
    EXPECT_EQ(at(2, 10), 7);
    EXPECT_EQ(at(2, 11), 9);
    EXPECT_EQ(at(3, 11), 4);
    const Grid& g = grids[0];
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            // The fall flag is set on the pasted cells only. The changed flag is set on the pasted
            // cells and their four neighbours.
            const bool block = (x == 2 && y == 10) || (y == 11 && (x == 2 || x == 3));
            const bool near = (y == 9 && x == 2) || (y == 10 && x >= 1 && x <= 3) ||
                              (y == 11 && x >= 1 && x <= 4) || (y == 12 && (x == 2 || x == 3));
            EXPECT_EQ(g.fall[cell_index(g, x, y)], block ? 1 : 0) << x << "," << y;
            EXPECT_EQ(g.changed[cell_index(g, x, y)], block || near ? 1 : 0) << x << "," << y;
        }
    }
}

TEST_F(PieceControl, PasteDropsCellsOutsideTheBoard) {
    use_shape({{"#.", "##"}});
    testing::internal::CaptureStdout();
    // At (9,18) the block for (10,19) falls off the right edge. The warning is printed to standard
    // output, and the blocks inside the board are still written.
    paste_on_board(&State[0].piece, 9, 18, 0, &grids[0]);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("paste_on_board| Serious consistency failure: dropping pieces."),
              std::string::npos);
    EXPECT_EQ(at(9, 18), State[0].piece.colormap[1]);
    EXPECT_EQ(at(9, 19), State[0].piece.colormap[2]);
}

class Landing : public PieceControl {
protected:
    void SetUp() override {
        PieceControl::SetUp();
        // A visible board makes every landing draw to the screen.
        State[0].visible = 1;
    }
    int land_now(PeerLink* peer = nullptr) {
        // A deadline already in the past means a piece with no room to fall lands on this tick.
        State[0].settle_deadline = 900;
        return tick(1000, peer);
    }
};

TEST_F(Landing, PastesDrawsSendsAndHandsOverToTheSettleCycle) {
    put_piece(4, 19);
    State[0].falling = State[0].controllable = 1;
    State[0].fall_step = 20;
    SentBoards peer;
    // The single block is pasted as colormap[1] = 2, drawn with tile 2, and sent to the peer once.
    // The piece then stops falling and loses control, and the settle cycle starts at SETTLE_CLEAR
    // at the tick's time of 1000.
    EXPECT_EQ(land_now(&peer), 1);
    EXPECT_EQ(at(4, 19), 2);
    EXPECT_EQ(peer.boards, 1);
    EXPECT_EQ(pixel_at(screen, BX + 4 * BW + 10, BY + 19 * BW + 10), pixel_at(cs.color[2], 10, 10));
    EXPECT_EQ(State[0].falling, 0);
    EXPECT_EQ(State[0].fall_step, 0);
    EXPECT_EQ(State[0].controllable, 0);
    EXPECT_EQ(State[0].settle_phase, SETTLE_CLEAR);
    EXPECT_EQ(State[0].next_settle, 1000u);
    EXPECT_EQ(State[0].settle_deadline, 0u);
}

TEST_F(Landing, LiftsAPieceTheBoardRoseUnder) {
    put_piece(4, 19);
    // The piece's own cell is already taken, so it is lifted one row to 18 and pasted there.
    block(4, 19);  // a garbage row came in while the piece was blocked
    EXPECT_EQ(land_now(), 1);
    EXPECT_EQ(at(4, 19), 1);
    EXPECT_EQ(at(4, 18), 2);
    EXPECT_EQ(pos[0].y, BY + 18 * BW);
}

TEST_F(Landing, PieceWithNoRoomLeftIsDroppedNotWrittenOverBlocks) {
    // Column 4 is full of colour 3. The landing prints a notice and leaves every block as it was,
    // yet still moves on to the settle cycle.
    for (int y = 0; y < 20; ++y) block(4, y, 3);
    put_piece(4, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(land_now(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("No room left"), std::string::npos);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(at(4, y), 3);
    EXPECT_EQ(State[0].settle_phase, SETTLE_CLEAR);
}

TEST_F(Landing, PowerPieceActsInsteadOfBeingPasted) {
    // Six grey tiles give special_style something to draw power pieces with; the test frees them
    // at its end.
    for (int k = 0; k < 6; ++k) special_style.color.push_back(solid_surface(20, 20, 0x808080));
    special_style.tile_w = special_style.tile_h = 20;
    use_shape({{"#"}}, 0);
    // A block of colour 5 next to where the power piece lands.
    block(3, 19, 5);
    put_piece(4, 19);
    EXPECT_EQ(land_now(), 1);
    // The bomb vacated itself and its neighbour; drawing the board erased both.
    EXPECT_EQ(at(4, 19), 0);
    EXPECT_EQ(at(3, 19), 0);
    EXPECT_EQ(grids[0].changed[cell_index(grids[0], 3, 19)], 0);
    for (SDL_Surface* t : special_style.color) SDL_FreeSurface(t);
    special_style.color.clear();
}

// A global, so the capture-free sound observer can record into it.
std::vector<std::pair<int, int>> heard;  // sound, lead-in

TEST_F(Landing, EachPowerPieceSoundsItsOwnWay) {
    for (int k = 0; k < 6; ++k) special_style.color.push_back(solid_surface(20, 20, 0x808080));
    special_style.tile_w = special_style.tile_h = 20;
    set_sound_observer([](const sound_style*, int k, int lead_in) {
        heard.push_back({k, lead_in});
    });
    struct Case {
        int special, sound, lead_in;
    } cases[] = {{POWER_BOMB, SOUND_CLEAR1, 256},
                 {POWER_DRIP, SOUND_GARBAGE1, 256},
                 {POWER_ARROW, SOUND_THUD, 512},
                 {POWER_SKULL, SOUND_CLEAR1, 256},
                 {-1, -1, -1}};  // an ordinary piece: the landing's thud only
    for (const Case& c : cases) {
        use_shape({{"#"}}, c.special);
        put_piece(4, 19);
        heard.clear();
        EXPECT_EQ(land_now(), 1);
        // Every landing first plays a thud with no lead-in; a power piece adds its own sound with
        // the lead-in listed.
        std::vector<std::pair<int, int>> expected = {{SOUND_THUD, 0}};
        if (c.sound >= 0) expected.push_back({c.sound, c.lead_in});
        EXPECT_EQ(heard, expected) << c.special;
    }
    set_sound_observer(nullptr);
    for (SDL_Surface* t : special_style.color) SDL_FreeSurface(t);
    special_style.color.clear();
}

TEST_F(Landing, HiddenBoardIsNotDrawn) {
    State[0].visible = 0;
    // The screen is cleared to 0, so any drawing would change the sampled pixel. The grid still
    // gets the block.
    SDL_FillRect(screen, nullptr, 0);
    put_piece(4, 19);
    EXPECT_EQ(land_now(), 1);
    EXPECT_EQ(at(4, 19), 2);
    EXPECT_EQ(pixel_at(screen, BX + 4 * BW + 10, BY + 19 * BW + 10), 0u);
}

}  // namespace
