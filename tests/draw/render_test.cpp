#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "board/grid.h"
#include "draw/grid_draw.h"
#include "board/piece.h"
#include "support.h"
#include "display/color_style.h"
#include "draw/piece_draw.h"

namespace {

constexpr uint32_t RED = 0xc80000, BLUE = 0x0000c8, GREEN = 0x008000, ORANGE = 0xff8000;
// Edge images in opaque colours of their own, so every side can be told apart.
constexpr uint32_t TOP = 0xffffff, LEFT = 0xffff00, BOTTOM = 0xff00ff, RIGHT = 0x00ffff;
constexpr uint32_t GREY = 0x808080;

SDL_Surface* solid(int w, int h, uint32_t rgb) {
    SDL_PixelFormat* f = screen->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f->Rmask, f->Gmask, f->Bmask, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
    return s;
}

uint32_t rgb(int x, int y) {
    Uint8 r, g, b;
    rgb_at(screen, x, y, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

Uint32 map(uint32_t c) { return SDL_MapRGB(screen->format, c >> 16, (c >> 8) & 0xff, c & 0xff); }

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 pixel) {
    SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(s, &r, pixel);
}

class RenderTest : public ::testing::Test {
protected:
    color_style cs;
    Grid g{};
    std::vector<SDL_Surface*> owned;

    SDL_Surface* keep(SDL_Surface* s) {
        owned.push_back(s);
        return s;
    }

    void SetUp() override {
        init_test_display(32);
        cs.name = "Test";
        cs.num_color = 3;
        cs.tile_w = cs.tile_h = 20;
        cs.color = {nullptr, keep(solid(20, 20, GREEN)), keep(solid(20, 20, RED)),
                    keep(solid(20, 20, BLUE))};
        cs.color[0] = cs.color[1];
        edge[0] = keep(solid(20, 3, TOP));
        edge[1] = keep(solid(3, 20, LEFT));
        edge[2] = keep(solid(20, 3, BOTTOM));
        edge[3] = keep(solid(3, 20, RIGHT));
        special_style.tile_w = special_style.tile_h = 20;
        special_style.num_color = 6;
        special_style.color.clear();
        for (int i = 0; i < 6; i++) special_style.color.push_back(keep(solid(20, 20, ORANGE)));

        SDL_FillRect(screen, nullptr, map(GREY));
        SDL_FillRect(widget_layer, nullptr, int_black);
        g = generate_board(10, 20, 0);
        g.board = {100, 40, 200, 400};
        fill(widget_layer, 100, 40, 200, 400, int_solid_black);
        fill(screen, 100, 40, 200, 400, int_solid_black);
    }

    void TearDown() override {
        release_grid(&g);
        for (SDL_Surface* s : owned) SDL_FreeSurface(s);
        for (SDL_Surface*& e : edge) e = nullptr;
        special_style.color.clear();
    }

    void put(int x, int y, uint8_t c, uint8_t f) {
        set_contents(&g, x, y, c);
        set_fall(&g, x, y, f);
        g.changed[cell_index(g, x, y)] = 1;
    }
    // Pixel (dx, dy) inside the tile of board cell (x, y).
    uint32_t cell_px(int x, int y, int dx, int dy) {
        return rgb(g.board.x + 20 * x + dx, g.board.y + 20 * y + dy);
    }
    // Middle pixel of each side, just inside the tile: top, left, bottom, right.
    std::vector<uint32_t> sides(int x, int y) {
        return {cell_px(x, y, 10, 0), cell_px(x, y, 0, 10), cell_px(x, y, 10, 19),
                cell_px(x, y, 19, 10)};
    }
};

using Sides = std::vector<uint32_t>;

TEST_F(RenderTest, EdgesSeparateKindsAndFallingFromResting) {
    put(3, 19, 2, FALL_RESTING);
    put(4, 19, 2, FALL_FALLING);  // same colour, but falling
    put(5, 19, 3, FALL_RESTING);  // other colour
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(sides(3, 19), (Sides{TOP, LEFT, BOTTOM, RIGHT}));
    EXPECT_EQ(sides(4, 19), (Sides{TOP, LEFT, BOTTOM, RIGHT}));
    EXPECT_EQ(cell_px(4, 19, 10, 10), RED);
    EXPECT_EQ(cell_px(5, 19, 10, 10), BLUE);
    for (int i = 0; i < 200; i++) EXPECT_EQ(g.changed[i], 0);

    // Landed: both redrawn, and the side between them joins up.
    put(4, 19, 2, FALL_RESTING);
    g.changed[cell_index(g, 3, 19)] = 1;
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(sides(3, 19), (Sides{TOP, LEFT, BOTTOM, RED}));
    EXPECT_EQ(sides(4, 19), (Sides{TOP, RED, BOTTOM, RIGHT}));
    EXPECT_EQ(cell_px(5, 19, 0, 10), LEFT);  // blue was not redrawn and keeps its edge
}

TEST_F(RenderTest, EdgesAreDrawnTopLeftBottomRight) {
    put(0, 0, 3, FALL_RESTING);
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(cell_px(0, 0, 0, 0), LEFT);
    EXPECT_EQ(cell_px(0, 0, 19, 0), RIGHT);
    EXPECT_EQ(cell_px(0, 0, 0, 19), BOTTOM);
    EXPECT_EQ(cell_px(0, 0, 19, 19), RIGHT);
    EXPECT_EQ(cell_px(0, 0, 3, 3), BLUE);
    EXPECT_EQ(cell_px(0, 0, 16, 16), BLUE);
}

TEST_F(RenderTest, OnlyChangedBlocksAreRedrawn) {
    g.contents[cell_index(g, 6, 10)] = 2;  // stored without marking
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(cell_px(6, 10, 10, 10), rgb(100, 40));  // still the empty board
}

TEST_F(RenderTest, ColourBeyondTheStyleDrawsAPieceColour) {
    put(1, 1, 200, FALL_RESTING);  // e.g. a peer's board with more colours
    draw_grid(screen, &cs, &g, 1);
    uint32_t centre = cell_px(1, 1, 10, 10);
    EXPECT_TRUE(centre == RED || centre == BLUE) << std::hex << centre;
}

TEST_F(RenderTest, VacatedCellIsErasedEvenWhenUnchanged) {
    fill(screen, 100 + 40, 40 + 60, 20, 20, map(RED));
    g.contents[cell_index(g, 2, 3)] = CELL_VACATED;
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(pixel_at(screen, 140 + 10, 100 + 10), int_solid_black);
    EXPECT_EQ(pixel_at(screen, 140 + 19, 100 + 19), int_solid_black);
    EXPECT_EQ(g.contents[cell_index(g, 2, 3)], CELL_EMPTY);
    EXPECT_EQ(g.changed[cell_index(g, 2, 3)], 0);
}

TEST_F(RenderTest, HiddenBoardEmptiesVacatedCellsWithoutDrawing) {
    fill(screen, 140, 100, 20, 20, map(RED));
    g.contents[cell_index(g, 2, 3)] = CELL_VACATED;
    put(7, 19, 3, FALL_RESTING);
    draw_grid(screen, &cs, &g, 0);
    EXPECT_EQ(rgb(150, 110), RED);
    EXPECT_EQ(cell_px(7, 19, 10, 10), rgb(100, 40));
    EXPECT_EQ(g.contents[cell_index(g, 2, 3)], CELL_EMPTY);
    EXPECT_EQ(g.changed[cell_index(g, 2, 3)], 1);  // drawn when the board shows again
    EXPECT_EQ(g.changed[cell_index(g, 7, 19)], 1);
}

TEST_F(RenderTest, BoardPartlyOffScreenStaysInside) {
    // Cells alternate red and blue; a cell wholly on the screen is drawn in its colour, and
    // a pixel beside the board keeps what it showed.
    struct Case {
        SDL_Rect place;
        int cell_x, cell_y;  // a cell on the screen
        int outside_x, outside_y;
    } cases[] = {
        {{-30, -50, 200, 400}, 3, 5, 175, 20},
        {{560, 300, 200, 400}, 3, 8, 550, 350},
        {{600, 470, 200, 400}, 1, 0, 599, 475},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.x);
        g.board = c.place;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 10; x++) put(x, y, uint8_t(2 + (x + y) % 2), FALL_RESTING);
        g.contents[cell_index(g, 9, 19)] = CELL_VACATED;
        const uint32_t outside = rgb(c.outside_x, c.outside_y);
        draw_grid(screen, &cs, &g, 1);
        put(4, 19, 2, FALL_FALLING);
        draw_falling(screen, 20, &g, 20);
        const int px = c.place.x + 20 * c.cell_x + 10, py = c.place.y + 20 * c.cell_y + 5;
        EXPECT_EQ(rgb(px, py), (c.cell_x + c.cell_y) % 2 ? BLUE : RED);
        EXPECT_EQ(rgb(c.outside_x, c.outside_y), outside);
    }
    // A cell that starts inside is drawn up to the screen's edge.
    g.board = {610, 0, 200, 400};
    put(1, 0, 3, FALL_RESTING);
    draw_grid(screen, &cs, &g, 1);
    EXPECT_EQ(rgb(635, 10), BLUE);
}

// Everything in a 20x20 square of the screen.
std::vector<uint32_t> square(int x0, int y0) {
    std::vector<uint32_t> px;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) px.push_back(rgb(x0 + x, y0 + y));
    return px;
}

TEST_F(RenderTest, TwentyFallingStepsMoveBlocksOneTileDown) {
    put(2, 4, 3, FALL_FALLING);  // a falling column of blue over red
    put(2, 5, 2, FALL_FALLING);
    put(5, 4, 3, FALL_RESTING);  // resting blue over a falling red
    put(5, 5, 2, FALL_FALLING);
    put(8, 0, 2, FALL_FALLING);  // top row
    draw_grid(screen, &cs, &g, 1);
    auto blue_col = square(140, 120), red_col = square(140, 140);
    auto blue_rest = square(200, 120), red_alone = square(200, 140);
    auto top = square(260, 40);

    for (int step = 1; step <= 20; step++) draw_falling(screen, 20, &g, step);

    EXPECT_EQ(square(140, 140), blue_col);
    EXPECT_EQ(square(140, 160), red_col);
    EXPECT_EQ(square(200, 120), blue_rest);
    EXPECT_EQ(square(200, 160), red_alone);
    EXPECT_EQ(square(260, 60), top);
    const std::vector<uint32_t> black(400, rgb(100, 40));
    EXPECT_EQ(square(140, 120), black);
    EXPECT_EQ(square(200, 140), black);
    EXPECT_EQ(square(260, 40), black);
    EXPECT_EQ(rgb(100, 40), 0x010101u);

    // The next gravity step moves the cells to where the images are.
    fall_down(&g);
    EXPECT_EQ(g.contents[cell_index(g, 2, 6)], 2);
    EXPECT_EQ(g.contents[cell_index(g, 2, 4)], CELL_VACATED);
}

// A 3x3 piece: blocks 1 and 2 on the top row, block 3 under block 2.
struct PieceFixture {
    piece_shape shape;
    play_piece piece;
    PieceFixture(uint8_t c1, uint8_t c2, uint8_t c3, int special = -1) {
        shape.dim = 3;
        shape.num_blocks = 3;
        for (auto& b : shape.bitmap) b = {1, 2, 0, 0, 3, 0, 0, 0, 0};
        shape.bitmap[1] = {0, 0, 0, 0, 1, 2, 0, 0, 3};
        piece.base = &shape;
        piece.colormap[1] = c1;
        piece.colormap[2] = c2;
        piece.colormap[3] = c3;
        piece.special = special;
    }
};

TEST_F(RenderTest, PieceEdgesOnOutlineAndBetweenColours) {
    PieceFixture one(2, 2, 2), two(2, 2, 3);
    draw_play_piece(screen, &cs, nullptr, 0, 0, 0, &one.piece, 300, 100, 0);
    EXPECT_EQ(rgb(319, 110), RED);   // between blocks 1 and 2: joined
    EXPECT_EQ(rgb(330, 119), RED);   // between blocks 2 and 3
    EXPECT_EQ(rgb(300, 110), LEFT);  // outline
    EXPECT_EQ(rgb(330, 139), BOTTOM);
    EXPECT_EQ(rgb(339, 130), RIGHT);

    draw_play_piece(screen, &cs, &one.piece, 300, 100, 0, &two.piece, 300, 100, 0);
    EXPECT_EQ(rgb(319, 110), RED);
    EXPECT_EQ(rgb(330, 119), BOTTOM);  // red over blue
    EXPECT_EQ(rgb(330, 120), TOP);
    EXPECT_EQ(rgb(330, 130), BLUE);
}

TEST_F(RenderTest, PowerPieceUsesItsTileWithoutEdges) {
    PieceFixture bomb(0, 0, 0, 0);
    draw_play_piece(screen, &cs, nullptr, 0, 0, 0, &bomb.piece, 300, 100, 0);
    const int corners[][2] = {{300, 100}, {319, 110}, {339, 119}, {330, 139}};
    for (const auto& p : corners) EXPECT_EQ(rgb(p[0], p[1]), ORANGE) << p[0] << "," << p[1];
}

TEST_F(RenderTest, MovedPieceIsErasedFromTheWidgetLayer) {
    PieceFixture one(2, 3, 3);
    fill(widget_layer, 280, 80, 100, 100, map(GREEN));
    draw_play_piece(screen, &cs, nullptr, 0, 0, 0, &one.piece, 300, 100, 0);
    draw_play_piece(screen, &cs, &one.piece, 300, 100, 0, &one.piece, 300, 100, 1);
    EXPECT_EQ(rgb(310, 110), GREEN);  // block 1 left the top row
    EXPECT_EQ(rgb(330, 130), RED);    // block 1 now in the middle
    EXPECT_EQ(rgb(350, 130), BLUE);
    EXPECT_EQ(rgb(350, 150), BLUE);
    EXPECT_EQ(rgb(365, 110), GREY);  // outside the piece: untouched
}

TEST_F(RenderTest, PieceNearTheScreenEdgeIsClipped) {
    PieceFixture one(2, 2, 3);
    draw_play_piece(screen, &cs, nullptr, 0, 0, 0, &one.piece, 620, 470, 0);
    draw_play_piece(screen, &cs, &one.piece, 620, 470, 0, &one.piece, -30, -30, 1);
    // The widget layer is transparent there, so the erase leaves the clipped image.
    EXPECT_EQ(rgb(630, 475), RED);
}

}  // namespace
