// Writes every image the game loads from graphics/: block tiles for each colour style,
// the power-piece tiles, the edge strips and the level-change symbols.
// Usage: gen_graphics <output directory>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb a, float f) { return {a.r * f, a.g * f, a.b * f}; }

const Rgb WHITE = {255, 255, 255};
const Rgb BLACK = {0, 0, 0};

// A picture: the colour at a point of the image (pixel centres at x + 0.5).
using Shader = std::function<Rgb(float x, float y)>;

Uint8 clamp_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

std::string out_dir;
int failures = 0;

// Renders with 4x4 supersampling and saves a 24-bit BMP.
void save(const std::string& name, int w, int h, const Shader& shade, bool supersample = true) {
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!s) {
        std::fprintf(stderr, "gen_graphics: cannot create %dx%d surface: %s\n", w, h,
                     SDL_GetError());
        ++failures;
        return;
    }
    const int n = supersample ? 4 : 1;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb sum = {0, 0, 0};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Rgb c = shade(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            sum = scale(sum, 1.0f / (n * n));
            Uint32 pixel =
                SDL_MapRGB(s->format, clamp_byte(sum.r), clamp_byte(sum.g), clamp_byte(sum.b));
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
            p[0] = pixel & 0xFF;
            p[1] = (pixel >> 8) & 0xFF;
            p[2] = (pixel >> 16) & 0xFF;
        }
    }
    SDL_UnlockSurface(s);
    std::string path = out_dir + "/" + name;
    if (SDL_SaveBMP(s, path.c_str()) != 0) {
        std::fprintf(stderr, "gen_graphics: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        ++failures;
    }
    SDL_FreeSurface(s);
}

// ---- geometry helpers ------------------------------------------------------------

float dist(float x, float y, float cx, float cy) { return std::hypot(x - cx, y - cy); }

bool in_circle(float x, float y, float cx, float cy, float r) { return dist(x, y, cx, cy) <= r; }

bool in_rect(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float seg_dist(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0f, 1.0f);
    return dist(x, y, ax + t * dx, ay + t * dy);
}

// Inside the triangle a, b, c (either winding).
bool in_triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [&](float px, float py, float qx, float qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// ---- block tiles -----------------------------------------------------------------

constexpr int TILE = 20;

// Bevelled block: lit from the top left, darker toward the bottom right, soft highlight.
Rgb bevel_tile(Rgb base, float x, float y) {
    float d = (x + y) / (2.0f * TILE);  // 0 top-left .. 1 bottom-right
    Rgb c = scale(base, 1.18f - 0.42f * d);
    float border = std::min(std::min(x, y), std::min(TILE - x, TILE - y));
    // A thin rim only: the edge images mark the borders of same-colour groups.
    if (border < 1.0f) {
        bool lit = x < TILE - y;  // above the anti-diagonal: top or left side
        c = lit ? mix(c, WHITE, 0.22f) : scale(c, 0.8f);
    }
    float h = dist(x, y, 6.5f, 6.0f);
    if (h < 4.5f) c = mix(c, WHITE, 0.35f * (1.0f - h / 4.5f));
    return c;
}

// Soft pillow: flat colour with rounded shading toward every side, gentle highlight.
Rgb pillow_tile(Rgb base, float x, float y) {
    float nx = (x - TILE / 2.0f) / (TILE / 2.0f), ny = (y - TILE / 2.0f) / (TILE / 2.0f);
    float edge = std::max(std::fabs(nx), std::fabs(ny));
    float shade = 1.0f - 0.25f * std::pow(edge, 4.0f) - 0.12f * (nx + ny) * 0.5f;
    Rgb c = scale(base, shade);
    float h = dist(x, y, 7.0f, 7.0f);
    if (h < 6.0f) c = mix(c, WHITE, 0.3f * (1.0f - h / 6.0f));
    return c;
}

// Cut gem: four facets lit differently, with a bright table in the middle.
Rgb jewel_tile(Rgb base, float x, float y) {
    float cx = x - TILE / 2.0f, cy = y - TILE / 2.0f;
    if (std::fabs(cx) < 5.0f && std::fabs(cy) < 5.0f) {
        float h = dist(x, y, 8.0f, 8.0f);
        return mix(scale(base, 1.05f), WHITE, 0.25f * std::max(0.0f, 1.0f - h / 5.0f));
    }
    float f;
    if (std::fabs(cy) >= std::fabs(cx))
        f = cy < 0 ? 1.3f : 0.62f;  // top facet bright, bottom dark
    else
        f = cx < 0 ? 1.12f : 0.78f;  // left lighter, right darker
    return scale(base, f);
}

// For players who tell colours apart with difficulty: a flat face, a thin rim, and in the
// middle a mark of the colour's own (none on the garbage block), dark on light colours and
// light on dark ones. `index` is the colour's number, 1 for the garbage block.
float luminance(Rgb c) {
    const auto linear = [](float v) {
        v /= 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

bool in_mark(int index, float x, float y) {
    const float c = TILE / 2.0f, nx = x - c, ny = y - c;
    switch (index) {
        case 2: return in_circle(x, y, c, c, 4.0f);                     // dot
        case 3: return std::fabs(nx) <= 3.5f && std::fabs(ny) <= 3.5f;  // square
        case 4: return in_triangle(x, y, c, c - 4.5f, c - 5.0f, c + 4.0f, c + 5.0f, c + 4.0f);
        case 5: return std::fabs(nx) + std::fabs(ny) <= 5.0f;  // diamond
        case 6:
            return (std::fabs(nx) <= 1.3f && std::fabs(ny) <= 5.0f) ||  // plus
                   (std::fabs(ny) <= 1.3f && std::fabs(nx) <= 5.0f);
        case 7:
            return seg_dist(x, y, c - 4.0f, c - 4.0f, c + 4.0f, c + 4.0f) <= 1.3f ||  // cross
                   seg_dist(x, y, c + 4.0f, c - 4.0f, c - 4.0f, c + 4.0f) <= 1.3f;
        case 8: return dist(x, y, c, c) <= 4.8f && dist(x, y, c, c) >= 2.6f;  // ring
        default: return false;
    }
}

Rgb marked_tile(Rgb base, int index, float x, float y) {
    const float border = std::min(std::min(x, y), std::min(TILE - x, TILE - y));
    if (border < 1.0f) return x < TILE - y ? mix(base, WHITE, 0.3f) : scale(base, 0.7f);
    if (!in_mark(index, x, y)) return base;
    // Whichever of near black and near white stands out more against the face.
    const float l = luminance(base);
    return (l + 0.05f) / 0.05f >= 1.05f / (l + 0.05f) ? Rgb{25, 25, 25} : Rgb{245, 245, 245};
}

struct ColorSet {
    const char* prefix;
    Rgb (*tile)(Rgb, float, float);
    std::vector<Rgb> colors;  // colour 1 (garbage) first
    bool marked = false;      // tiles by marked_tile, each with its colour's mark
};

const std::vector<ColorSet>& color_sets() {
    static const std::vector<ColorSet> sets = {
        {"Bright",
         bevel_tile,
         {{128, 128, 128},
          {220, 40, 40},
          {240, 140, 20},
          {230, 210, 30},
          {40, 190, 60},
          {40, 200, 210},
          {50, 90, 230},
          {170, 60, 210}}},
        {"Pastel",
         pillow_tile,
         {{150, 150, 150},
          {240, 150, 150},
          {245, 195, 130},
          {240, 235, 150},
          {155, 220, 150},
          {150, 220, 230},
          {155, 170, 240},
          {215, 160, 235}}},
        {"Jewel",
         jewel_tile,
         {{110, 110, 115},
          {190, 20, 50},
          {20, 150, 70},
          {30, 70, 190},
          {200, 160, 20},
          {120, 30, 170},
          {20, 160, 170},
          {210, 90, 20}}},
        // Chosen near the Okabe-Ito palette so that every two colours, the grey included,
        // stay at least 17 apart (CIEDE2000) with normal vision and with each dichromacy.
        {"Marked",
         nullptr,
         {{162, 162, 162},
          {231, 131, 7},
          {74, 217, 255},
          {47, 125, 95},
          {247, 242, 59},
          {12, 136, 255},
          {190, 57, 0},
          {158, 97, 146}},
         true},
    };
    return sets;
}

void write_tiles() {
    for (const ColorSet& set : color_sets()) {
        for (size_t i = 0; i < set.colors.size(); ++i) {
            Rgb base = set.colors[i];
            auto tile = set.tile;
            const int index = static_cast<int>(i) + 1;
            const Shader shade =
                set.marked ? Shader([base, index](float x, float y) {
                    return marked_tile(base, index, x, y);
                })
                           : Shader([base, tile](float x, float y) { return tile(base, x, y); });
            save(std::string(set.prefix) + "-" + std::to_string(index) + ".bmp", TILE, TILE, shade);
        }
    }
}

// ---- power-piece tiles -----------------------------------------------------------

// Dark bevelled plate the power-piece pictures sit on.
Rgb plate(float x, float y) { return bevel_tile({70, 72, 90}, x, y); }

Rgb bomb(float x, float y) {
    const float cx = 9.0f, cy = 12.0f, r = 6.5f;
    if (in_circle(x, y, cx, cy, r)) {
        Rgb c = {35, 35, 40};
        float h = dist(x, y, cx - 2.5f, cy - 2.5f);
        if (h < 2.5f) c = mix(c, WHITE, 0.6f * (1.0f - h / 2.5f));
        return c;
    }
    if (in_rect(x, y, 10.5f, 4.0f, 13.5f, 6.5f)) return {90, 90, 100};           // cap
    if (seg_dist(x, y, 12.0f, 4.5f, 15.0f, 2.5f) < 0.9f) return {150, 110, 60};  // fuse
    float s = dist(x, y, 16.0f, 2.0f);
    if (s < 2.2f) return mix({255, 240, 120}, {255, 120, 20}, s / 2.2f);  // spark
    return plate(x, y);
}

Rgb drip(float x, float y) {
    const float cx = 10.0f, cy = 12.5f, r = 5.5f;
    bool body = in_circle(x, y, cx, cy, r) ||
                in_triangle(x, y, cx, 1.5f, cx - r * 0.95f, cy - 1.8f, cx + r * 0.95f, cy - 1.8f);
    if (!body) return plate(x, y);
    Rgb c = mix({90, 170, 255}, {20, 70, 200}, std::clamp((x + y - 12.0f) / 16.0f, 0.0f, 1.0f));
    float h = dist(x, y, cx - 2.2f, cy - 0.5f);
    if (h < 1.8f) c = mix(c, WHITE, 0.8f * (1.0f - h / 1.8f));
    return c;
}

Rgb down_arrow(float x, float y) {
    bool shaft = in_rect(x, y, 7.0f, 2.0f, 13.0f, 10.5f);
    bool head = in_triangle(x, y, 2.0f, 10.0f, 18.0f, 10.0f, 10.0f, 18.5f);
    if (!shaft && !head) return plate(x, y);
    return mix({120, 240, 120}, {20, 140, 40}, std::clamp((y - 2.0f) / 16.0f, 0.0f, 1.0f));
}

Rgb skull(float x, float y) {
    const Rgb bone = {235, 230, 210}, hole = {25, 20, 20};
    bool cranium = in_circle(x, y, 10.0f, 8.5f, 6.8f);
    bool jaw = in_rect(x, y, 6.0f, 11.0f, 14.0f, 17.5f);
    if (!cranium && !jaw) return plate(x, y);
    if (in_circle(x, y, 7.3f, 9.0f, 2.1f) || in_circle(x, y, 12.7f, 9.0f, 2.1f)) return hole;
    if (in_triangle(x, y, 10.0f, 11.2f, 9.0f, 13.2f, 11.0f, 13.2f)) return hole;
    // teeth: dark gaps between four teeth
    if (y > 15.0f && y < 17.5f &&
        (std::fabs(x - 8.0f) < 0.4f || std::fabs(x - 10.0f) < 0.4f || std::fabs(x - 12.0f) < 0.4f))
        return hole;
    return scale(bone, 1.0f - 0.2f * std::clamp((x + y - 14.0f) / 20.0f, 0.0f, 1.0f));
}

Rgb cross(float x, float y) {
    bool bar = seg_dist(x, y, 4.0f, 4.0f, 16.0f, 16.0f) < 2.3f ||
               seg_dist(x, y, 16.0f, 4.0f, 4.0f, 16.0f) < 2.3f;
    if (!bar) return plate(x, y);
    return mix({255, 110, 100}, {190, 20, 20}, std::clamp((x + y - 6.0f) / 24.0f, 0.0f, 1.0f));
}

Rgb yin_yang(float x, float y) {
    const float cx = 10.0f, cy = 10.0f, r = 8.0f;
    const Rgb light = {245, 245, 240}, dark = {20, 20, 25};
    float d = dist(x, y, cx, cy);
    if (d > r + 0.8f) return plate(x, y);
    if (d > r) return {120, 120, 130};  // rim
    if (in_circle(x, y, cx, cy - r / 2, 1.3f)) return dark;
    if (in_circle(x, y, cx, cy + r / 2, 1.3f)) return light;
    if (in_circle(x, y, cx, cy - r / 2, r / 2)) return light;
    if (in_circle(x, y, cx, cy + r / 2, r / 2)) return dark;
    return x < cx ? light : dark;
}

void write_specials() {
    save("Special-Bomb.bmp", TILE, TILE, bomb);
    save("Special-Drip.bmp", TILE, TILE, drip);
    save("Special-DownArrow.bmp", TILE, TILE, down_arrow);
    save("Special-Skull.bmp", TILE, TILE, skull);
    save("Special-X.bmp", TILE, TILE, cross);
    save("Special-YinYang.bmp", TILE, TILE, yin_yang);
}

// ---- edges and level symbols -----------------------------------------------------

constexpr int EDGE = 3;

void write_edges() {
    auto white = [](float, float) { return WHITE; };
    auto black = [](float, float) { return BLACK; };
    save("Horiz-Light.bmp", TILE, EDGE, white, false);
    save("Vert-Light.bmp", EDGE, TILE, white, false);
    save("Horiz-Dark.bmp", TILE, EDGE, black, false);
    save("Vert-Dark.bmp", EDGE, TILE, black, false);
}

constexpr int SYMBOL = 24;

// Black is the symbols' colour key, so the picture never uses pure black itself.
Rgb symbol_color(Rgb top, Rgb bottom, float y) {
    Rgb c = mix(top, bottom, std::clamp(y / SYMBOL, 0.0f, 1.0f));
    return {std::max(c.r, 8.0f), std::max(c.g, 8.0f), std::max(c.b, 8.0f)};
}

Rgb level_up(float x, float y) {
    bool head = in_triangle(x, y, 12.0f, 2.0f, 2.0f, 13.0f, 22.0f, 13.0f);
    bool shaft = in_rect(x, y, 8.5f, 12.5f, 15.5f, 22.0f);
    return head || shaft ? symbol_color({140, 255, 140}, {20, 150, 40}, y) : BLACK;
}

Rgb level_medium(float x, float y) {
    return in_rect(x, y, 2.0f, 9.0f, 22.0f, 15.0f)
               ? symbol_color({255, 240, 120}, {200, 150, 20}, (y - 9.0f) * 4.0f)
               : BLACK;
}

Rgb level_down(float x, float y) {
    bool shaft = in_rect(x, y, 8.5f, 2.0f, 15.5f, 11.5f);
    bool head = in_triangle(x, y, 2.0f, 11.0f, 22.0f, 11.0f, 12.0f, 22.0f);
    return head || shaft ? symbol_color({255, 140, 120}, {170, 20, 20}, y) : BLACK;
}

void write_level_symbols() {
    save("Level-Up.bmp", SYMBOL, SYMBOL, level_up);
    save("Level-Medium.bmp", SYMBOL, SYMBOL, level_medium);
    save("Level-Down.bmp", SYMBOL, SYMBOL, level_down);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    out_dir = argv[1];
    write_tiles();
    write_specials();
    write_edges();
    write_level_symbols();
    return failures == 0 ? 0 : 1;
}
