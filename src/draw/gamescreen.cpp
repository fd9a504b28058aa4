// The game screen: framed boards, names, captions, scores, the clock, level-change
// symbols, next-piece boxes and the pause box, all placed through `layout`.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/display_image.h"
#include "display/text_fit.h"
#include "platform/behaviour.h"
#include "core/log.h"
#include "core/options.h"
#include "display/color_style.h"
#include "draw/piece_draw.h"
#include "draw/gamescreen.h"
#include "draw/viewer_note.h"

namespace {

SDL_Surface* adjust_symbols[3] = {nullptr, nullptr, nullptr};  // up, medium, down

bool two_boards() {
    return gametype == GAME_SINGLE_VS_AI || gametype == GAME_TWO_PLAYERS ||
           gametype == GAME_NETWORK || gametype == GAME_AI_VS_AI;
}

bool menu_demo() { return gametype == GAME_DEMO; }

// The names under the boards, kept so a caption that took a name's place can give it back.
std::string board_name[2];

// SDL clips blit rectangles in place; layout entries must stay as computed.
void blit(SDL_Surface* src, SDL_Rect* srect, SDL_Surface* dst, SDL_Rect at) {
    SDL_Rect s;
    if (srect) s = *srect;
    checked_blit(src, srect ? &s : nullptr, dst, &at);
}

void update(SDL_Rect r) { checked_update(&r); }

void frame_board(Grid* g, int i) {
    draw_bordered_rect(&layout.board[i], &layout.board_border[i], 2);
    g[i].board = layout.board[i];
}

// Every text of this screen erases its rectangle first: the screen is drawn again after
// each board, and blended text drawn over itself grows bolder and more jagged.
void draw_board_labels(SDL_Surface* s, int i, const int* level, const char* const* names) {
    const SDL_Rect board = layout.board[i];
    const SDL_Rect border = layout.board_border[i];
    const int H = s->h;
    layout.name[i] =
        make_rect(board.x, board.y + board.h + 2, board.w, H - (board.y + board.h + 2));

    char text[1024];
    const int name_x = border.x + border.w / 2, name_y = border.y + border.h;
    const char* name = names && names[i] ? names[i] : "";
    if (menu_demo()) {
        // Demonstration names change with every game and may be wider than the board:
        // clear the strip across the whole screen so no end of an earlier name remains.
        // The screen gets the flame back there.
        const SDL_Rect strip = make_rect(0, layout.name[i].y, s->w, layout.name[i].h);
        fill_rect(widget_layer, strip, int_black);
        SDL_Rect from = strip;
        blit(flame_layer, &from, s, strip);
        update(strip);
        std::snprintf(text, sizeof text, "Demo (%s)", name);
        draw_string(text, color_blue, name_x, name_y, DS_CENTER | DS_UPDATE | DS_ERASE);
    } else if (name[0]) {  // an empty name renders to nothing
        // A name from the file or the peer may be any width: it keeps to its board.
        draw_string(fit_text(font, name, border.w).c_str(), color_blue, name_x, name_y,
                    DS_CENTER | DS_ERASE);
    }
    board_name[i] = name;

    layout.score[i] = make_rect(border.x, 0, border.w, border.y);
    fill_rect(widget_layer, layout.score[i], int_black);
    // On a desktop the strip shows the flame as the screen around it does: left black,
    // the menu's demonstration showed its caption and score on rectangles of flame.
    if (!Platform.flame_around_demo_score)
        fill_rect(s, layout.score[i], int_black);
    else
        recompose(layout.score[i]);
    std::snprintf(text, sizeof text, "Level %d, Score:", level[i]);
    draw_string(text, color_blue, border.x, border.y, DS_BOTTOM | DS_ERASE);
    // A game shows the whole screen at the end; the demonstration does not, so it shows
    // its caption here.
    if (menu_demo()) update(layout.score[i]);
    layout.score[i].x = static_cast<Sint16>(border.x + border.w);
    layout.score[i].y = border.y;
}

// The clock's glyphs, rendered once: digits, then ':' and '-'; w and h are the largest.
struct ClockGlyphs {
    SDL_Surface* digit[12];
    int w, h;
};

const ClockGlyphs& clock_glyphs() {
    static ClockGlyphs g = {{}, -1, -1};
    if (g.w >= 0) return g;
    for (int i = 0; i < 12; ++i) {
        const char glyph[2] = {i < 10 ? static_cast<char>('0' + i) : i == 10 ? ':' : '-', 0};
        g.digit[i] = TTF_RenderUTF8_Blended(font, glyph, i < 10 ? color_blue : color_red);
        OBRIX_ASSERT(g.digit[i]);
        g.w = std::max(g.w, g.digit[i]->w);
        g.h = std::max(g.h, g.digit[i]->h);
    }
    return g;
}

SDL_Surface* clock_glyph(const ClockGlyphs& g, char c, const char* text) {
    if (c >= '0' && c <= '9') return g.digit[c - '0'];
    if (c == ':') return g.digit[10];
    if (c == '-') return g.digit[11];
    Panic("draw_clock", __FILE__, "unknown character in clock string [%s]", text);
}

// Every character stands in a cell as wide as the widest digit; on the desktop the colon
// takes only its own width, so "5:00" looks centred.
int clock_cell_width(const ClockGlyphs& g, char c) {
    return c == ':' && Platform.clock_in_its_box ? g.digit[10]->w : g.w;
}

int clock_text_width(const ClockGlyphs& g, const char* text) {
    int width = 0;
    for (const char* c = text; *c; ++c) width += clock_cell_width(g, *c);
    return width;
}

// The clock's box: 80 x 28, on the desktop grown to hold five digits.
SDL_Rect clock_box(int x, int y) {
    if (!Platform.clock_in_its_box || !font) return make_rect(x, y, 80, 28);
    const ClockGlyphs& g = clock_glyphs();
    return make_rect(x, y, std::max(80, 5 * g.w), std::max(28, g.h));
}

void draw_clock_box(SDL_Surface* s) {
    const int W = s->w, H = s->h;
    if (two_boards()) {
        draw_string("Time Left", color_blue, W / 2, layout.score[0].y,
                    DS_CENTER | DS_BOTTOM | DS_ERASE);
        layout.clock = clock_box(0, layout.score[0].y);
        layout.clock.x = static_cast<Sint16>((W - layout.clock.w) / 2);
    } else {
        int t = draw_string("Time Left", color_blue, W / 10, H / 5, DS_ERASE);
        layout.clock = clock_box(W / 10, H / 5 + t);
    }
    draw_bordered_rect(&layout.clock, &layout.clock_border, 2);
}

// A mark is a symbol index or -1; anything else leaves the slot empty as well.
void show_mark(SDL_Surface* s, const SDL_Rect& slot, int mark) {
    fill_rect(widget_layer, slot, int_black);
    fill_rect(s, slot, int_black);
    if (mark >= 0 && mark < 3) blit(adjust_symbols[mark], nullptr, widget_layer, slot);
}

void draw_adjust_symbols(SDL_Surface* s, const int* my_adj, const int* their_adj) {
    const int W = s->w;
    const SDL_Rect cb = layout.clock_border;
    const SDL_Rect border = layout.board_border[0];
    char text[80];
    for (int k = 0; k < 3; ++k) {
        const int sw = adjust_symbols[k]->w, sh = adjust_symbols[k]->h;
        const int y = cb.y + cb.h + k * sh;
        SDL_Rect* slot = layout.adjust_slot[0];
        if (gametype == GAME_AI_VS_AI) {
            // One shared column: player 1's tally left of each symbol, player 2's right.
            slot[k] = make_rect((W - sw) / 2, y, sw, sh);
            blit(adjust_symbols[k], nullptr, widget_layer, slot[k]);
            std::snprintf(text, sizeof text, "%d", my_adj[k]);
            draw_string(text, color_red, slot[k].x - 10, slot[k].y, DS_RIGHT | DS_ERASE);
            std::snprintf(text, sizeof text, "%d", their_adj[k]);
            draw_string(text, color_red, slot[k].x + slot[k].w + 10, slot[k].y, DS_ERASE);
        } else if (two_boards()) {
            slot[k] = make_rect((W - 3 * sw) / 2, y, sw, sh);
            layout.adjust_slot[1][k] = make_rect(W / 2 + sw / 2, y, sw, sh);
            show_mark(s, slot[k], my_adj[k]);
            show_mark(s, layout.adjust_slot[1][k], their_adj[k]);
        } else {
            slot[k] = make_rect(border.x + border.w + 2 * sw, y, sw, sh);
            show_mark(s, slot[k], my_adj[k]);
        }
    }
}

void draw_next_boxes(SDL_Surface* s, int b) {
    const int W = s->w, H = s->h;
    if (two_boards()) {
        const SDL_Rect slot = layout.adjust_slot[0][2];
        int t = draw_string("Next Piece", color_blue, W / 2, slot.y + slot.h, DS_CENTER | DS_ERASE);
        int y = slot.y + slot.h + t;
        layout.next_box[0] = make_rect(W / 2 - 5 * b, y, 5 * b, 5 * b);
        draw_bordered_rect(&layout.next_box[0], &layout.next_border[0], 2);
        layout.next_box[1] = make_rect(W / 2, y, 5 * b, 5 * b);
        draw_bordered_rect(&layout.next_box[1], &layout.next_border[1], 2);
    } else {
        int t = draw_string("Next Piece", color_blue, W / 10, 2 * H / 5, DS_ERASE);
        layout.next_box[0] = make_rect(W / 10, 2 * H / 5 + t, 5 * b, 5 * b);
        draw_bordered_rect(&layout.next_box[0], &layout.next_border[0], 2);
    }
    const SDL_Rect n = layout.next_border[0];
    const int w = two_boards() ? n.w + layout.next_box[1].w : n.w;
    layout.pause_box = make_rect(n.x, n.y + n.h + n.h / 3 + 2, w, n.h / 3);
}

}  // namespace

void load_adjust_symbols() {
    static const char* const files[3] = {"graphics/Level-Up.bmp", "graphics/Level-Medium.bmp",
                                         "graphics/Level-Down.bmp"};
    for (int i = 0; i < 3; ++i) {
        switch (load_display_image(screen, files[i], &adjust_symbols[i])) {
            case ImageFault::none: break;
            case ImageFault::cannot_load:
                Panic(__func__, __FILE__, "Could not load [%s]", files[i]);
            case ImageFault::cannot_convert:
                Panic(__func__, __FILE__, "Can not convert [%s] to hardware format", files[i]);
        }
        SDL_SetColorKey(adjust_symbols[i], SDL_SRCCOLORKEY, SDL_MapRGB(screen->format, 0, 0, 0));
    }
    OBRIX_ASSERT(adjust_symbols[0]->h == adjust_symbols[1]->h);
    OBRIX_ASSERT(adjust_symbols[1]->h == adjust_symbols[2]->h);
}

void draw_background(SDL_Surface* s, int blockWidth, Grid* g, const int* level, const int* my_adj,
                     const int* their_adj, const char* const* names) {
    const int W = s->w, H = s->h, b = blockWidth;
    if (two_boards()) {
        OBRIX_ASSERT(g[0].w == g[1].w);
        OBRIX_ASSERT(g[0].h == g[1].h);
        OBRIX_ASSERT(their_adj);
    }
    const int gw = g[0].w * b, gh = g[0].h * b;

    layout = Layout{};
    if (!adjust_symbols[0]) load_adjust_symbols();

    int boards = 1;
    if (two_boards()) {
        boards = 2;
        layout.board[0] = make_rect(W / 2 - gw - 5 * b - 2, (H - gh) / 2, gw, gh);
        layout.board[1] = make_rect(W / 2 + 5 * b + 2, (H - gh) / 2, gw, gh);
        frame_board(g, 1);
        frame_board(g, 0);
    } else {
        layout.board[0] = make_rect((W - gw) / 2, (H - gh) / 2, gw, gh);
        frame_board(g, 0);
    }
    for (int i = 0; i < boards; ++i) draw_board_labels(s, i, level, names);
    if (menu_demo()) return;

    draw_clock_box(s);
    draw_adjust_symbols(s, my_adj, their_adj);
    draw_next_boxes(s, b);
    draw_viewer_note();

    checked_blit(flame_layer, nullptr, s, nullptr);
    checked_blit(widget_layer, nullptr, s, nullptr);
    update(make_rect(0, 0, W, H));
}

int draw_score(SDL_Surface* s, int player) {
    (void)s;
    OBRIX_ASSERT(player == 0 || player == 1);
    char text[256];
    std::snprintf(text, sizeof text, "%d", Score[player]);
    const SDL_Rect anchor = layout.score[player];
    return draw_string(text, color_red, anchor.x, anchor.y,
                       DS_BOTTOM | DS_RIGHT | DS_UPDATE | DS_ERASE);
}

void draw_next_piece(SDL_Surface* s, const piece_style* ps, const color_style* cs,
                     const play_piece* old_piece, const play_piece* new_piece, int player) {
    (void)ps;
    if (menu_demo()) return;
    OBRIX_ASSERT(player == 0 || player == 1);
    const SDL_Rect box = layout.next_box[player];
    const int t = cs->tile_w;
    auto offset = [t](const play_piece* p) {
        return p && p->base ? (5 - p->base->dim) * t / 2 : 0;
    };
    const int old_off = offset(old_piece), new_off = offset(new_piece);
    draw_play_piece(s, cs, old_piece, box.x + old_off, box.y + old_off, 0, new_piece,
                    box.x + new_off, box.y + new_off, 0);
}

namespace {
// The row under board i where its name stands, as wide as the board's frame or the name,
// whichever is wider.
SDL_Rect name_row(int i) {
    const SDL_Rect border = layout.board_border[i];
    const int name_w = text_width(font, board_name[i]);
    const int w = std::max<int>(border.w, name_w);
    const int x = border.x + border.w / 2 - w / 2;
    const int y = border.y + border.h;
    return make_rect(x, y, w, std::min(font_height(font), SCREEN_H - y));
}

void empty_name_row(int i) {
    SDL_Rect r = name_row(i);
    clip_to_screen(&r);
    fill_rect(widget_layer, r, int_black);
    fill_rect(screen, r, int_black);
    recompose(r);
    update(r);
}
}  // namespace

constexpr int CAPTION_PLATE_MARGIN = 4;  // beside the caption's first and last letters

void draw_board_caption(int i, const char* text, SDL_Color colour) {
    OBRIX_ASSERT(i == 0 || i == 1);
    if (layout.board_border[i].w == 0) return;
    empty_name_row(i);
    const SDL_Rect border = layout.board_border[i];
    const int cx = border.x + border.w / 2, y = border.y + border.h;
    // A caption stands on a plate of the texts' backing: an outline alone is lost when a
    // red caption meets red flame.
    if (Platform.captions_on_plate) {
        const int w = text_width(font, text) + 2 * CAPTION_PLATE_MARGIN;
        SDL_Rect plate = make_rect(cx - w / 2, y, w, std::min(font_height(font), SCREEN_H - y));
        clip_to_screen(&plate);
        fill_rect(widget_layer, plate, int_solid_black);
    }
    draw_string(text, colour, cx, y, DS_CENTER | DS_UPDATE);
}

void draw_board_name(int i) {
    OBRIX_ASSERT(i == 0 || i == 1);
    if (layout.board_border[i].w == 0) return;
    empty_name_row(i);
    if (board_name[i].empty()) return;
    const SDL_Rect border = layout.board_border[i];
    draw_string(board_name[i].c_str(), color_blue, border.x + border.w / 2, border.y + border.h,
                DS_CENTER | DS_UPDATE);
}

void draw_outcome(int i, int result) {
    OBRIX_ASSERT(i == 0 || i == 1);
    if (layout.board[i].w == 0 || result < 0 || result > 2) return;
    static const char* const word[3] = {"Won", "Neutral", "Lost"};
    const SDL_Color colour[3] = {color_white, color_blue, color_red};
    const SDL_Rect board = layout.board[i];
    draw_string(word[result], colour[result], board.x + board.w / 2, board.y + 3 * board.h / 4,
                DS_LARGE | DS_CENTER | DS_UPDATE);
}

namespace {
int clock_shown = -111;  // the seconds the clock's box shows
}  // namespace

void draw_clock_again(int seconds) {
    clock_shown = -111;
    draw_clock(seconds);
}

void draw_clock(int seconds) {
    int& old_seconds = clock_shown;
    // Without a font (a headless check of a journal) there is no clock to show.
    if (seconds == old_seconds || menu_demo() || !font) return;
    const ClockGlyphs& glyphs = clock_glyphs();
    old_seconds = seconds;
    // A game without a time limit runs past zero; the desktop's clock stays at 0:00.
    if (Platform.clock_stops_at_zero && seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    if (std::strlen(text) > 5) std::strcpy(text, "----");

    SDL_Rect& clock = layout.clock;
    int x = clock.x, y = clock.y;
    if (!Platform.clock_in_its_box) {
        // Five glyph cells from the box's corner, a short text centred among them.
        clock.w = static_cast<Uint16>(5 * glyphs.w);
        clock.h = static_cast<Uint16>(glyphs.h);
        const int len = static_cast<int>(std::strlen(text));
        if (len <= 4) x += (5 - len) * glyphs.w / 2;
    } else {
        // Inside the box, centred both ways.
        x += (clock.w - clock_text_width(glyphs, text)) / 2;
        y += (clock.h - glyphs.h) / 2;
    }
    fill_rect(widget_layer, clock, int_solid_black);
    for (const char* c = text; *c; ++c) {
        SDL_Surface* g = clock_glyph(glyphs, *c, text);
        const int cell = clock_cell_width(glyphs, *c);
        blit(g, nullptr, widget_layer, make_rect(x + (cell - g->w) / 2, y, g->w, g->h));
        x += cell;
    }
    recompose(clock);
    update(clock);
}

void draw_pause(int paused) {
    const SDL_Rect box = layout.pause_box;
    if (paused) {
        draw_pre_bordered_rect(&box, 2);
        draw_string("* Paused *", color_blue, box.x + box.w / 2, box.y, DS_CENTER | DS_UPDATE);
        // The flame recomposes from the layers while paused, so the boards go there too.
        for (int i = 0; i < 2; ++i) {
            if (layout.board[i].w == 0) continue;
            SDL_Rect b = layout.board[i], n = layout.next_box[i];
            blit(screen, &b, widget_layer, b);
            blit(screen, &n, widget_layer, n);
        }
        return;
    }
    fill_rect(widget_layer, box, int_black);
    fill_rect(screen, box, int_black);
    SDL_Rect b = box;
    blit(flame_layer, &b, screen, box);
    update(box);
    for (int i = 0; i < 2; ++i) {
        if (layout.board[i].w == 0) continue;
        for (SDL_Rect r : {layout.board[i], layout.next_box[i]}) {
            SDL_Rect src = r;
            blit(widget_layer, &src, screen, r);
            fill_rect(widget_layer, r, int_solid_black);
        }
    }
}

SDL_Surface* adjust_symbol(int result) {
    OBRIX_ASSERT(result >= 0 && result < 3);
    if (!adjust_symbols[0]) load_adjust_symbols();
    return adjust_symbols[result];
}
