// The flame background: heat simulation, 2x2 drawing into the 8-bit flame layer, and the
// recomposition of the screen where the flame changed.
#include "flame/xflame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/clock.h"
#include "core/fastrand.h"
#include "core/log.h"
#include "core/options.h"
#include "flame/compose.h"
#include "flame/frame_pacer.h"
#include "window/window.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Buffer = std::unique_ptr<T[], FreeDeleter>;

// calloc rather than new: a failed allocation must turn the flame off, not end the game.
template <class T>
Buffer<T> zeroed(std::size_t count) {
    return Buffer<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
}

int w, h;                        // the flame layer's size in pixels
int flamewidth, flameheight;     // the heat grid: half the layer's size
int ws;                          // row stride exponent of the heat buffers
Buffer<int> flame;               // heat, simulated in place
Buffer<int> flame2;              // heat values to display
Buffer<SDL_Rect> rect_list;      // bands of rows to refresh
Buffer<SDL_Rect> changed_rows;   // the runs of pixels each frame's drawing changed
Uint8 colortab[FLAME_MAX_HEAT];  // palette index per heat value
const Uint8* ctab_in_use = nullptr;
FlameDrawing glob;
FlameDrawing* drawing = nullptr;  // the record Xflame set up
FramePacer pacer;
int frames_until_whole = 0;  // frames before the next recomposition of every row

// Once a second a frame recomposes every row, as each frame once did, so that anything
// drawn onto the screen alone is wiped within a second even where the flame holds still.
constexpr int FRAMES_PER_WHOLE_RECOMPOSITION = FLAME_FRAMES_PER_SECOND;
// Changed rows closer than this share one band of the display's update.
constexpr int BAND_GAP_ROWS = 8;

std::vector<Uint8> drawn_rows;  // a pair of pixel rows drawn before it is written

// Changes are found, copied and recomposed in pieces of this many pixels.
constexpr int CHANGE_PIECE = 16;

void note_change(FlameDrawing* g, int from, int to, int y) {
    if (!g->changed) return;
    if (g->num_changed == g->max_changed) {
        g->changes_overflow = true;
        return;
    }
    g->changed[g->num_changed++] = {static_cast<Sint16>(from), static_cast<Sint16>(y),
                                    static_cast<Uint16>(to - from), 1};
}

bool same_piece(const Uint8* a, const Uint8* b) {
#if defined(__SSE2__)
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(pa, pb)) == 0xffff;
#else
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&a1, a + 8, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&b1, b + 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
#endif
}

// Copies the pieces of the drawn row y that differ from the layer's row into it, and
// notes each run of changed pieces.
void write_changes(const Uint8* drawn, Uint8* row, int n, int y, FlameDrawing* g) {
    int run_from = -1;
    auto piece_written = [&](int at, bool changed) {
        if (changed && run_from < 0) {
            run_from = at;
        } else if (!changed && run_from >= 0) {
            note_change(g, run_from, at, y);
            run_from = -1;
        }
    };
    int at = 0;
    for (; at + CHANGE_PIECE <= n; at += CHANGE_PIECE) {
        const bool changed = !same_piece(drawn + at, row + at);
        if (changed) std::memcpy(row + at, drawn + at, CHANGE_PIECE);
        piece_written(at, changed);
    }
    if (at < n) {  // a shorter last piece
        const std::size_t len = static_cast<std::size_t>(n - at);
        const bool changed = std::memcmp(drawn + at, row + at, len) != 0;
        if (changed) std::memcpy(row + at, drawn + at, len);
        piece_written(at, changed);
    }
    if (run_from >= 0) note_change(g, run_from, n, y);
}

// True when the colour table is the flame palette's own: value v is entry v, and every
// value past the last entry is the last entry (white). Such a table can be computed.
bool table_is_the_palettes(const Uint8* ctab) {
    for (int v = 0; v < FLAME_MAX_HEAT; ++v)
        if (ctab[v] != std::min(v, FLAME_PALETTE_SIZE - 1)) return false;
    return true;
}

#if defined(__SSE2__)
// Eight cells' heat as 16-bit lanes, anything outside 0..FLAME_MAX_HEAT as FLAME_MAX_HEAT
// (the lanes are compared as unsigned, by flipping their top bit around a signed minimum).
__m128i eight_heats(const int* cells) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4));
    const __m128i top_bit = _mm_set1_epi16(-0x8000);
    const __m128i flipped = _mm_xor_si128(_mm_packs_epi32(lo, hi), top_bit);
    const __m128i cap = _mm_xor_si128(_mm_set1_epi16(FLAME_MAX_HEAT), top_bit);
    return _mm_xor_si128(_mm_min_epi16(flipped, cap), top_bit);
}

// The palette entry of the mean of two heats, from their sums: the last entry at most,
// and full heat wrapping round to entry 0 as the table lookup does.
__m128i entries_of_sums(__m128i sums) {
    const __m128i mean = _mm_srli_epi16(sums, 1);
    const __m128i full = _mm_cmpeq_epi16(mean, _mm_set1_epi16(FLAME_MAX_HEAT));
    return _mm_andnot_si128(full, _mm_min_epi16(mean, _mm_set1_epi16(FLAME_PALETTE_SIZE - 1)));
}

// Pixel pairs (even entry, odd entry) of eight cells as sixteen bytes.
void store_pairs(Uint8* out, __m128i even, __m128i odd) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
}

// Draws the first cells of a row pair eight at a time; returns how many it drew.
int draw_cells_by_eights(const int* row, const int* below, int cells, Uint8* top, Uint8* bottom) {
    int x = 0;
    // Each cell also reads its right neighbours: eight cells need nine.
    for (; x + 8 < cells + 1; x += 8) {
        const __m128i a = eight_heats(row + x), r = eight_heats(row + x + 1);
        const __m128i d = eight_heats(below + x), rd = eight_heats(below + x + 1);
        store_pairs(top + 2 * x, entries_of_sums(_mm_add_epi16(a, a)),
                    entries_of_sums(_mm_add_epi16(a, r)));
        store_pairs(bottom + 2 * x, entries_of_sums(_mm_add_epi16(a, d)),
                    entries_of_sums(_mm_add_epi16(a, rd)));
    }
    return x;
}
#else
int draw_cells_by_eights(const int*, const int*, int, Uint8*, Uint8*) { return 0; }
#endif

// Whether four cells hold no heat.
bool four_cold(const int* cells) {
#if defined(__SSE2__)
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())) == 0xffff;
#else
    return (cells[0] | cells[1] | cells[2] | cells[3]) == 0;
#endif
}

void release_buffers() {
    flame.reset();
    flame2.reset();
    rect_list.reset();
    changed_rows.reset();
    drawing = nullptr;
}

}  // namespace

SDL_Color heat_colour(int v) {
    auto channel = [](int c) { return static_cast<Uint8>(std::clamp(c, 0, 255)); };
    SDL_Color c;
    c.r = channel(3 * v);
    c.g = channel(3 * v - 240);
    c.b = channel(3 * v - 480);
    c.unused = 0;
    return c;
}

int powerof(unsigned n) {
    int p = 0;
    while (p < 32 && (static_cast<unsigned long long>(1) << p) < n) ++p;
    return p;
}

void SetFlamePalette(FlameDrawing* g, Uint8* ctab) {
    SDL_Color palette[FLAME_PALETTE_SIZE];
    for (int i = 0; i < FLAME_PALETTE_SIZE; ++i) palette[i] = heat_colour(i);
    SDL_SetPalette(g->layer, SDL_LOGPAL | SDL_PHYSPAL, palette, 0, FLAME_PALETTE_SIZE);
    // The library's nearest-colour match: value v for v <= 245, the white entry above.
    for (int v = 0; v < FLAME_MAX_HEAT; ++v) {
        SDL_Color c = heat_colour(v);
        ctab[v] = static_cast<Uint8>(SDL_MapRGB(g->layer->format, c.r, c.g, c.b));
    }
}

bool Xflame(FlameDrawing* g, int W, int H, const Uint8* ctab) {
    release_buffers();
    if (W < 2 || H < 2) return false;
    w = W;
    h = H;
    flamewidth = W >> 1;
    flameheight = H >> 1;
    ws = powerof(static_cast<unsigned>(flamewidth));
    const std::size_t cells = static_cast<std::size_t>(flameheight) << ws;
    flame = zeroed<int>(cells);
    if (!flame) return false;
    flame2 = zeroed<int>(cells);
    if (!flame2) return release_buffers(), false;
    rect_list = zeroed<SDL_Rect>(static_cast<std::size_t>(h >> 1));
    if (!rect_list) return release_buffers(), false;
    // Changed runs alternate with unchanged pieces: at most half the pieces, rounded up.
    const int runs_per_row = ((w + CHANGE_PIECE - 1) / CHANGE_PIECE + 1) / 2;
    changed_rows = zeroed<SDL_Rect>(static_cast<std::size_t>(h) * runs_per_row);
    if (!changed_rows) return release_buffers(), false;
    g->rects = rect_list.get();
    g->max_rects = h >> 1;
    g->num_rects = 0;
    g->changed = changed_rows.get();
    g->max_changed = h * runs_per_row;
    frames_until_whole = 0;
    drawing = g;
    ctab_in_use = ctab;

    SeedRandom(0);
    XFSetRandomFlameBase(flame.get(), flamewidth, ws, flameheight);
    return true;
}

void XFSetRandomFlameBase(int* heat, int width, int stride_exp, int height) {
    int* base = heat + ((height - 1) << stride_exp);
    for (int x = 0; x < width; ++x) base[x] = FastRandom(FLAME_MAX_HEAT);
}

void XFModifyFlameBase(int* heat, int width, int stride_exp, int height) {
    int* base = heat + ((height - 1) << stride_exp);
    for (int x = 0; x < width; ++x) {
        int v = base[x] + FastRandom(5) - 2;
        // A cell that flickers out of range goes dark instead of sticking at an end.
        base[x] = (v > FLAME_MAX_HEAT || v < 0) ? 0 : v;
    }
}

void XFProcessFlame(int* heat, int width, int stride_exp, int height, int* shown) {
    if (width < 3) return;  // no cell has two neighbours
    const int stride = 1 << stride_exp;
    for (int y = height - 1; y >= 2; --y) {
        int* row = heat + (y << stride_exp);
        int* up = row - stride;
        int* up2 = up - stride;
        int* shown_row = shown + (y << stride_exp);
        const bool base_row = y == height - 1;
        // In place, left to right: heat handed to a cell not yet processed spreads again
        // in this same frame, which gives the fire its licking tongues. That share is
        // carried to the next cell in a register rather than through memory, which would
        // make every cell wait for its left neighbour's store.
        int carried = 0;
        for (int x = 1; x < width - 1; ++x) {
            int c = row[x] + carried;
            carried = 0;
            if (c > FLAME_MAX_HEAT) c = FLAME_MAX_HEAT;
            if (c <= 0) {
                // Cold cells come in runs: pass over them four at a time.
                while (x + 5 < width && four_cold(row + x + 1)) x += 4;
                continue;
            }
            const int v = (78 * c) >> 8;
            up2[x] += v >> 1;
            up[x] += v;
            const int d = (26 * c) >> 8;
            up[x - 1] += d;
            up[x + 1] += d;
            row[x - 1] += d >> 1;
            carried = d >> 1;
            shown_row[x] = c;
            row[x] = base_row ? c : (68 * c) >> 8;
        }
        row[width - 1] += carried;
    }
}

void XFCapFlameEdges(int* heat, int width, int stride_exp, int height) {
    auto cap = [](int& cell) { cell = std::min(cell, FLAME_MAX_HEAT); };
    for (int y = 0; y < std::min(2, height); ++y)
        for (int x = 0; x < width; ++x) cap(heat[x + (y << stride_exp)]);
    // The base row's edge cells are kept in range by the flicker.
    for (int y = 2; y < height - 1; ++y) {
        cap(heat[y << stride_exp]);
        cap(heat[(width - 1) + (y << stride_exp)]);
    }
}

bool XFDrawFlame(FlameDrawing* g, const int* shown, int width, int stride_exp, int height,
                 const Uint8* ctab) {
    SDL_Surface* layer = g->layer;
    if (2 * width > layer->w || 2 * height > layer->h) return false;
    if (SDL_LockSurface(layer) < 0) return false;
    // Every pixel shows the mean of two heat values (a cell with itself for the top-left
    // one), looked up by their sum; the index is taken modulo the table, so full heat
    // wraps round to black. Shown heat is 0..300: anything else is clamped first.
    Uint8 by_sum[2 * FLAME_MAX_HEAT + 1];
    for (unsigned sum = 0; sum <= 2 * FLAME_MAX_HEAT; ++sum)
        by_sum[sum] = ctab[(sum >> 1) % FLAME_MAX_HEAT];
    auto heat = [](int v) { return std::min(static_cast<unsigned>(v), unsigned{FLAME_MAX_HEAT}); };
    Uint8* pixels = static_cast<Uint8*>(layer->pixels);
    const int pitch = layer->pitch;
    // Each pair of pixel rows is drawn aside and then only its changed pieces are
    // written, so the frame knows what to recompose without a test per pixel.
    const int row_bytes = 2 * (width - 1);
    drawn_rows.resize(2 * static_cast<std::size_t>(std::max(row_bytes, 0)));
    Uint8* drawn_top = drawn_rows.data();
    Uint8* drawn_bottom = drawn_top + row_bytes;
    g->num_changed = 0;
    g->changes_overflow = false;
    // The palette's own table is computed, several cells at once where the machine can.
    const bool computed = table_is_the_palettes(ctab);
    for (int y = 0; y < height - 1; ++y) {
        const int* row = shown + (y << stride_exp);
        const int* below = row + (1 << stride_exp);
        const int first =
            computed ? draw_cells_by_eights(row, below, width - 1, drawn_top, drawn_bottom) : 0;
        // Each cell's right and lower right neighbours are the next cell's own values.
        unsigned a = heat(row[first]), d = heat(below[first]);
        for (int x = first; x < width - 1; ++x) {
            const unsigned r = heat(row[x + 1]), rd = heat(below[x + 1]);
            drawn_top[2 * x] = by_sum[2 * a];
            drawn_top[2 * x + 1] = by_sum[a + r];
            drawn_bottom[2 * x + 1] = by_sum[a + rd];
            drawn_bottom[2 * x] = by_sum[a + d];
            a = r;
            d = rd;
        }
        Uint8* top = pixels + 2 * y * pitch;
        write_changes(drawn_top, top, row_bytes, 2 * y, g);
        write_changes(drawn_bottom, top + pitch, row_bytes, 2 * y + 1, g);
    }
    SDL_UnlockSurface(layer);
    return true;
}

void XFUpdate(FlameDrawing* g, int width, int height, bool whole) {
    const int rows = 2 * height - 1;
    g->num_rects = 0;
    if (g->max_rects < 1 || rows < 1) return;
    RowComposer composer(g->layer, g->widgets, g->screen);
    if (whole || !g->changed || g->changes_overflow) {
        g->rects[0] = {0, 0, static_cast<Uint16>(2 * width), static_cast<Uint16>(rows)};
        g->num_rects = 1;
        composer.compose(g->rects, 1);
        return;
    }
    composer.compose(g->changed, g->num_changed);
    // Bands of changed rows, each as wide as its rows' changes together.
    SDL_Rect* band = nullptr;
    int band_end = 0, band_left = 0, band_right = 0;
    for (int i = 0; i < g->num_changed; ++i) {
        const SDL_Rect& c = g->changed[i];
        const int y = c.y;
        if (band && y - band_end < BAND_GAP_ROWS) {
            band_left = std::min(band_left, int{c.x});
            band_right = std::max(band_right, c.x + c.w);
        } else {
            if (g->num_rects == g->max_rects) break;
            band = &g->rects[g->num_rects++];
            band->y = static_cast<Sint16>(y);
            band_left = c.x;
            band_right = c.x + c.w;
        }
        band_end = y + 1;
        band->x = static_cast<Sint16>(band_left);
        band->w = static_cast<Uint16>(band_right - band_left);
        band->h = static_cast<Uint16>(band_end - band->y);
    }
}

void obrix_xflame_setup(SDL_Surface* flame_layer, SDL_Surface* widget_layer, SDL_Surface* screen) {
    glob = FlameDrawing{};
    pacer = FramePacer{};  // a new flame starts its own schedule
    glob.layer = flame_layer;
    glob.widgets = widget_layer;
    glob.screen = screen;
    SetFlamePalette(&glob, colortab);
    if (!Xflame(&glob, flame_layer->w, flame_layer->h, colortab))
        log_line(__func__, "Not enough memory for the flame: playing without it.\n");
}

bool obrix_run_flame() {
    if (!Options.flame || !drawing) return false;
    const int width = w >> 1, height = h >> 1;
    XFModifyFlameBase(flame.get(), width, ws, height);
    XFProcessFlame(flame.get(), width, ws, height, flame2.get());
    XFCapFlameEdges(flame.get(), width, ws, height);
    if (!XFDrawFlame(drawing, flame2.get(), width, ws, height, ctab_in_use)) return false;
    const bool due = frames_until_whole-- == 0;
    if (due) frames_until_whole = FRAMES_PER_WHOLE_RECOMPOSITION - 1;
    const bool whole = due || drawing->changes_overflow;
    XFUpdate(drawing, width, height, whole);
    if (drawing->num_rects == 0) return true;
    // Only the changed pixels of a band need enlarging for a scaled window.
    const SDL_Rect* changed = whole ? drawing->rects : drawing->changed;
    const int n_changed = whole ? drawing->num_rects : drawing->num_changed;
    update_picture_changes(drawing->screen, n_changed, changed, drawing->num_rects, drawing->rects);
    return true;
}

namespace {
FlameIdleHook idle_hook = nullptr;
}

void set_flame_idle_hook(FlameIdleHook hook) { idle_hook = hook; }

FlameIdleHook current_flame_idle_hook() { return idle_hook; }

void flame_idle() {
    if (idle_hook) return idle_hook();
    flame_idle_pass();
}

void flame_idle_pass() {
    const uint32_t wait = pacer.wait_before_frame(pace_ticks());
    if (wait == 0 && obrix_run_flame()) return;
    delay_ms(wait > 0 ? wait : 1000 / FLAME_FRAMES_PER_SECOND);
}
