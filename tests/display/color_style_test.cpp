#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "board/piece.h"
#include "colour_vision.h"
#include "support.h"
#include "display/color_style.h"

namespace {

// Only the style with exactly this name is held to the colour-vision minimum, and it must be among
// the installed styles.
const std::string kMarkedStyle = "Marked Shapes";

// Frees tiles from index 1 up to num_color, because color[0] can be the very surface in color[1],
// as the paletted-tile test checks, and freeing both would free it twice. Null is accepted because
// failed loads return null.
void free_style(color_style* cs) {
    if (!cs) return;
    for (int i = 1; i <= cs->num_color; ++i) SDL_FreeSurface(cs->color[i]);
    delete cs;
}

// Clearing the vector leaves no pointers to freed styles; num_style is left as it was.
void free_styles(color_styles* list) {
    for (color_style* cs : list->style) free_style(cs);
    list->style.clear();
}

// A tile's colour as a player takes it in: each channel's median over the tile, so shading
// on either side of the face, and a mark in it, leave the face's own colour.
colour_vision::Rgb8 tile_colour(SDL_Surface* tile) {
    // One vector per channel gathers every pixel of the tile: 400 values each for a 20 x 20 tile.
    std::vector<int> channel[3];
    for (int y = 0; y < tile->h; ++y)
        for (int x = 0; x < tile->w; ++x) {
            Uint8 rgb[3];
            rgb_at(tile, x, y, &rgb[0], &rgb[1], &rgb[2]);
            for (int k = 0; k < 3; ++k) channel[k].push_back(rgb[k]);
        }
    int median[3];
    for (int k = 0; k < 3; ++k) {
        // nth_element moves to index size()/2 (200 of 400) the value a full sort would put there.
        // A shade or a mark covering fewer than half the pixels cannot move that median.
        std::nth_element(channel[k].begin(), channel[k].begin() + channel[k].size() / 2,
                         channel[k].end());
        median[k] = channel[k][channel[k].size() / 2];
    }
    return {median[0], median[1], median[2]};
}

// Loads from styles/ under the test's own working directory, so these are the installed styles.
// The load messages are captured and dropped to keep the output short.
color_styles installed_styles() {
    testing::internal::CaptureStdout();
    color_styles list = load_color_styles(screen);
    testing::internal::GetCapturedStdout();
    return list;
}

// Writes a w x h BMP of one colour; with `paletted` an 8-bit image with its own palette.
std::string write_bmp(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b,
                      bool paletted = false) {
    SDL_Surface* s;
    if (paletted) {
        // An 8-bit surface whose palette entry 1 holds the colour, filled with index 1, so the BMP
        // is saved with a palette and the loader has to convert it to the screen's depth.
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
        SDL_Color pal[2] = {{0, 0, 0, 0}, {r, g, b, 0}};
        SDL_SetColors(s, pal, 0, 2);
        SDL_FillRect(s, nullptr, 1);
    } else {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    }
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
}

// SetUp opens the display before any load, because every load converts its tiles to the format of
// `screen`.
struct ColorStyle : testing::Test {
    TempDir temp;
    std::string dir = temp.path();
    void SetUp() override { init_test_display(32); }
    // Every call overwrites the same t.Color, which is why the expected messages name dir +
    // "/t.Color".
    color_style* load(const std::string& text) {
        std::string path = write_text_file(dir + "/t.Color", text);
        return load_color_style(screen, path.c_str());
    }
};

// Runs inside a fresh directory whose "graphics" is the installed one.
struct ColorStylesDir : ColorStyle {
    // The directory to return to in TearDown.
    std::string old_dir;
    void SetUp() override {
        ColorStyle::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        old_dir = buf;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Relative paths such as graphics/Bright-1.bmp then reach the installed images, while
        // styles/ starts out private and empty.
        ASSERT_EQ(symlink((old_dir + "/graphics").c_str(), "graphics"), 0);
        mkdir("styles", 0755);
    }
    // Moving back keeps later tests, which use relative paths, reading from the original
    // directory.
    void TearDown() override { ASSERT_EQ(chdir(old_dir.c_str()), 0); }
    // A valid two-colour style under any name; the name can test the choice of a default.
    static std::string two_tiles(const std::string& name) {
        return name + "\n2\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n";
    }
};

}  // namespace

// Count 3 with exactly three image paths, with blank and '#' lines mixed in, one of the paths
// being the paletted BMP.
TEST_F(ColorStyle, CommentsAndBlankLinesBetweenImagesAndPalettedTiles) {
    std::string tile = write_bmp(dir + "/pal.bmp", 20, 20, 200, 100, 50, true);
    testing::internal::CaptureStdout();
    color_style* cs = load("Mine\n3\n\n# garbage\ngraphics/Bright-1.bmp\n\n#\n# pieces\n\n" + tile +
                           "\n\ngraphics/Bright-3.bmp\n");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(cs, nullptr) << out;
    EXPECT_EQ(cs->name, "Mine");
    EXPECT_EQ(cs->num_color, 3);
    // color holds num_color + 1 entries, and entry 0 is the same surface as entry 1.
    ASSERT_EQ(cs->color.size(), 4u);
    EXPECT_EQ(cs->color[0], cs->color[1]);
    EXPECT_EQ(cs->tile_w, 20);
    EXPECT_EQ(cs->tile_h, 20);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(cs->color[i], nullptr);
        // Each tile, the 8-bit one included, now has the screen's depth.
        EXPECT_EQ(cs->color[i]->format->BitsPerPixel, screen->format->BitsPerPixel);
    }
    Uint8 r, g, b;
    // Tile 2 is the paletted one; its centre pixel gives back the palette colour.
    rgb_at(cs->color[2], 10, 10, &r, &g, &b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 50);
    // Success prints exactly one line, with nothing about the skipped blank or comment lines.
    EXPECT_EQ(out, "load_color_sty| Color Style [Mine] loaded (3 colors).\n");
    free_style(cs);
}

// An empty file or a name with no newline is EOF after the name, while a name line followed by
// nothing is a malformed count. 4294967298 is 2^32 + 2, so keeping only the low 32 bits would read
// 2 and accept the two good tiles that follow; it must be reported as malformed instead.
TEST_F(ColorStyle, HeaderFaultsAndCountOutOfRangeAreRejected) {
    std::string path = dir + "/t.Color";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "unexpected EOF after name in [" + path + "]\n"},
        {"Name", "unexpected EOF after name in [" + path + "]\n"},
        {"Name\n", "malformed color count in [" + path + "]\n"},
        {"Name\nlots\ngraphics/Bright-1.bmp\n", "malformed color count in [" + path + "]\n"},
        {"Name\n1\ngraphics/Bright-1.bmp\n",
         "color count 1 out of range (2 to 254) in [" + path + "]\n"},
        {"Name\n0\n", "color count 0 out of range (2 to 254) in [" + path + "]\n"},
        {"Name\n-4\n", "color count -4 out of range (2 to 254) in [" + path + "]\n"},
        {"Name\n255\n", "color count 255 out of range (2 to 254) in [" + path + "]\n"},
        // would wrap to 2
        {"Name\n4294967298\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n",
         "malformed color count in [" + path + "]\n"},
        {"Name\n-\n", "malformed color count in [" + path + "]\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        color_style* cs = load(c.text);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(cs, nullptr) << c.text;
        EXPECT_EQ(out, "load_color_sty| " + c.message) << c.text;
        free_style(cs);
    }
    testing::internal::CaptureStdout();
    // A file that cannot be opened is reported as fopen(path).
    EXPECT_EQ(load_color_style(screen, "/nonexistent/t.Color"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "load_color_sty| fopen(/nonexistent/t.Color)\n");
}

// The count is read as scanf "%d\n" reads it: every blank after the number is skipped,
// blank lines and the first path's indentation included, and text after it on the same
// line is the first image path. Later image lines are taken whole.
TEST_F(ColorStyle, CountSkipsAllWhiteSpaceAfterIt) {
    // In the first text, the blank count line's trailing space, two blank lines and the
    // tab-indented path are all skipped as white space; in the second, the path follows the count
    // on the same line.
    const char* texts[] = {
        "Gap\n2 \n\n  \n\t graphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n",
        "Same\n2 graphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n",
    };
    for (const char* text : texts) {
        testing::internal::CaptureStdout();
        color_style* cs = load(text);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(cs, nullptr) << text << out;
        EXPECT_EQ(cs->num_color, 2);
        free_style(cs);
    }
}

// 254 is the largest count allowed. i % 8 + 1 cycles through Bright-1 to Bright-8: i = 7 gives 8,
// i = 8 gives 1 again.
TEST_F(ColorStyle, LargestCountLoads) {
    std::string text = "Many\n254\n";
    for (int i = 0; i < 254; ++i) text += "graphics/Bright-" + std::to_string(i % 8 + 1) + ".bmp\n";
    testing::internal::CaptureStdout();
    color_style* cs = load(text);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->num_color, 254);
    free_style(cs);
}

// Every image fault rejects the style with one message. The padded file begins with a good tile
// yet is rejected, so the loader judges the file as a whole, not just the part the decoder reads.
TEST_F(ColorStyle, ImageFaultsAreReportedAndRejectTheStyle) {
    // Valid tiles are 20 x 20 pixels; each of these misses by one pixel in height, width or both,
    // or is half size.
    std::string tall = write_bmp(dir + "/tall.bmp", 20, 21, 10, 20, 30);
    std::string wide = write_bmp(dir + "/wide.bmp", 21, 20, 10, 20, 30);
    std::string big = write_bmp(dir + "/big.bmp", 21, 21, 10, 20, 30);
    std::string small = write_bmp(dir + "/small.bmp", 10, 10, 10, 20, 30);
    std::string not_bmp = write_text_file(dir + "/text.bmp", "not an image\n");
    // A good tile followed by megabytes the decoder would never look at.
    std::string padded = write_text_file(
        dir + "/padded.bmp", read_text_file("graphics/Bright-1.bmp") + std::string(3 << 20, 0));
    // Opening a FIFO that has no writer blocks; the case expects a message, not a hang.
    ASSERT_EQ(mkfifo((dir + "/fifo.bmp").c_str(), 0600), 0);
    // /dev/zero never ends, so reading it whole would never finish.
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.bmp").c_str()), 0);
    // The first 2046 characters, all a line buffer keeps, name a good tile.
    const std::string kept = "graphics" + std::string(2026, '/') + "Bright-1.bmp";
    const std::string long_path = kept + "-and-more";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"Short\n3\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n# end\n\n",
         "unexpected EOF in color style [Short]\n"},
        {"Short\n2\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp",
         "unexpected EOF in color style [Short]\n"},
        {"Blank\n2\ngraphics/Bright-1.bmp\n   \ngraphics/Bright-2.bmp\n",
         "cannot load [   ] in color style [Blank]\n"},
        {"Gone\n2\ngraphics/Bright-1.bmp\ngraphics/Nope.bmp\n",
         "cannot load [graphics/Nope.bmp] in color style [Gone]\n"},
        {"Junk\n2\n" + not_bmp + "\ngraphics/Bright-1.bmp\n",
         "cannot load [" + not_bmp + "] in color style [Junk]\n"},
        {"Padded\n2\n" + padded + "\ngraphics/Bright-1.bmp\n",
         "cannot load [" + padded + "] in color style [Padded]\n"},
        {"Fifo\n2\n" + dir + "/fifo.bmp\ngraphics/Bright-1.bmp\n",
         "cannot load [" + dir + "/fifo.bmp] in color style [Fifo]\n"},
        {"Zero\n2\n" + dir + "/zero.bmp\ngraphics/Bright-1.bmp\n",
         "cannot load [" + dir + "/zero.bmp] in color style [Zero]\n"},
        {"Long\n2\n" + long_path + "\ngraphics/Bright-1.bmp\n",
         "cannot load [" + kept + "] in color style [Long]\n"},
        {"Tall\n2\ngraphics/Bright-1.bmp\n" + tall + "\n",
         "[" + tall + "] has the wrong size in color style [Tall]\n"},
        {"Wide\n2\ngraphics/Bright-1.bmp\n" + wide + "\n",
         "[" + wide + "] has the wrong size in color style [Wide]\n"},
        // Tiles that agree with each other but are not 20 x 20 pixels.
        {"Big\n2\n" + big + "\n" + big + "\n",
         "[" + big + "] has the wrong size in color style [Big]\n"},
        {"Small\n2\n" + small + "\n" + small + "\n",
         "[" + small + "] has the wrong size in color style [Small]\n"},
    };
    // Failure output is cut to 60 characters because the long-path case runs past 2000.
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        color_style* cs = load(c.text);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(cs, nullptr) << c.text.substr(0, 60);
        EXPECT_EQ(out, "load_color_sty| " + c.message) << c.text.substr(0, 60);
        free_style(cs);
    }
}

// The style file itself is checked before it is read. The huge file is 7 + 1048576 + 1 = 1048584
// bytes, just over the limit the message gives.
TEST_F(ColorStyle, StyleFilesThatAreNotPlainOrAreHugeAreNotRead) {
    ASSERT_EQ(mkfifo((dir + "/fifo.Color").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.Color").c_str()), 0);
    write_text_file(dir + "/huge.Color", "Huge\n2\n" + std::string(1 << 20, '#') + "\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir + "/fifo.Color", "[" + dir + "/fifo.Color] is not a regular file\n"},
        {dir + "/zero.Color", "[" + dir + "/zero.Color] is not a regular file\n"},
        {dir, "[" + dir + "] is not a regular file\n"},
        {dir + "/huge.Color", "[" + dir + "/huge.Color] is larger than 1048576 bytes\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_color_style(screen, c.path.c_str()), nullptr) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "load_color_sty| " + c.message);
    }
}

// The special style has six 20 x 20 tiles, and unlike loaded styles, color[0] is a tile of its own
// rather than a copy of color[1].
TEST_F(ColorStyle, SpecialTilesAndEdges) {
    load_special();
    EXPECT_EQ(special_style.name, "Special Pieces");
    EXPECT_EQ(special_style.num_color, 6);
    ASSERT_EQ(special_style.color.size(), 6u);
    for (SDL_Surface* tile : special_style.color) {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->w, 20);
        EXPECT_EQ(tile->h, 20);
    }
    EXPECT_NE(special_style.color[0], special_style.color[1]);

    // Each edge carries per-surface alpha 48. Edge 0 is wide and light, edge 1 tall, and edge 2
    // dark, judged by the channel sum at pixel (1, 1).
    load_edges();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(edge[i], nullptr);
        EXPECT_TRUE(edge[i]->flags & SDL_SRCALPHA) << i;
        EXPECT_EQ(edge[i]->format->alpha, 48) << i;
    }
    EXPECT_GT(edge[0]->w, edge[0]->h) << "top edge lies along the side";
    EXPECT_GT(edge[1]->h, edge[1]->w) << "left edge stands along the side";
    Uint8 r, g, b;
    rgb_at(edge[0], 1, 1, &r, &g, &b);
    EXPECT_GT(r + g + b, 600) << "light edge";
    rgb_at(edge[2], 1, 1, &r, &g, &b);
    EXPECT_LT(r + g + b, 60) << "dark edge";
}

// Only names ending in ".Color" are taken; a trailing '~', another suffix, and a name that holds
// ".Color" twice are all refused.
TEST(ColorStyleSelect, SuffixAtTheVeryEnd) {
    EXPECT_TRUE(color_Select("Default.Color"));
    EXPECT_FALSE(color_Select("Default.Color~"));
    EXPECT_FALSE(color_Select("a.Color.Color"));
    EXPECT_FALSE(color_Select("Default.Piece"));
}

// The symlink is swapped for a real directory holding every special and edge image except
// Special-YinYang and Vert-Dark.
TEST_F(ColorStylesDir, MissingFixedImagesStopTheProgram) {
    // A private graphics directory: every image but one.
    ASSERT_EQ(unlink("graphics"), 0);
    mkdir("graphics", 0755);
    for (const char* f : {"Special-Bomb", "Special-Drip", "Special-DownArrow", "Special-Skull",
                          "Special-X", "Horiz-Light", "Vert-Light", "Horiz-Dark"})
        write_bmp(std::string("graphics/") + f + ".bmp", 20, 20, 90, 90, 90);
    // EXPECT_EXIT runs the call in a child and matches its stderr, so stdout_to_stderr sends the
    // loader's stdout message there; the brackets and dots are escaped for the regex.
    EXPECT_EXIT((stdout_to_stderr(), load_special()), testing::ExitedWithCode(1),
                "cannot load \\[graphics/Special-YinYang\\.bmp\\], a required special piece");
    EXPECT_EXIT((stdout_to_stderr(), load_edges()), testing::ExitedWithCode(1),
                "cannot load \\[graphics/Vert-Dark\\.bmp\\], a required edge");
}

// Three files load: A, Default and Mine. Bad fails its count and Old.Color.bak fails the suffix.
// The choice falls on the style whose name contains "Default", not on the file named
// Default.Color.
TEST_F(ColorStylesDir, DefaultChoiceAndRejectedFilesSkipped) {
    write_text_file("styles/A.Color", two_tiles("Plain"));
    write_text_file("styles/Default.Color", two_tiles("No word here"));
    write_text_file("styles/Mine.Color", two_tiles("My Default Look"));
    write_text_file("styles/Bad.Color", "Bad Default\n1\ngraphics/Bright-1.bmp\n");
    write_text_file("styles/Old.Color.bak", two_tiles("Default backup"));
    testing::internal::CaptureStdout();
    color_styles list = load_color_styles(screen);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 3);
    ASSERT_EQ(list.style.size(), 3u);
    EXPECT_EQ(list.style[list.choice]->name, "My Default Look");
    EXPECT_NE(out.find("out of range (2 to 254) in [styles/Bad.Color]"), std::string::npos);
    free_styles(&list);
}

// Only Good loads; each of the other five kinds of fault is named in the output.
TEST_F(ColorStylesDir, EveryKindOfBadFileIsNamedAndSkippedBesideAGoodOne) {
    std::string big = write_bmp(dir + "/big.bmp", 21, 21, 10, 20, 30);
    write_text_file("styles/Good.Color", two_tiles("Good"));
    write_text_file("styles/Missing.Color", "Missing\n2\ngraphics/Bright-1.bmp\ngraphics/No.bmp\n");
    write_text_file("styles/Big.Color", "Big\n2\n" + big + "\n" + big + "\n");
    write_text_file("styles/Short.Color", "Short\n3\ngraphics/Bright-1.bmp\n");
    ASSERT_EQ(mkfifo("styles/Fifo.Color", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "styles/Zero.Color"), 0);
    testing::internal::CaptureStdout();
    color_styles list = load_color_styles(screen);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 1);
    EXPECT_EQ(list.style[0]->name, "Good");
    for (const std::string& message :
         {std::string("cannot load [graphics/No.bmp] in color style [Missing]\n"),
          "[" + big + "] has the wrong size in color style [Big]\n",
          std::string("unexpected EOF in color style [Short]\n"),
          std::string("[styles/Fifo.Color] is not a regular file\n"),
          std::string("[styles/Zero.Color] is not a regular file\n")})
        EXPECT_NE(out.find(message), std::string::npos) << message << out;
    free_styles(&list);
}

// The program stops when styles/ is empty, when it holds only an unusable file, and when it does
// not exist at all. The outer capture only absorbs any parent output and is dropped at the end.
TEST_F(ColorStylesDir, NoUsableStyleStopsTheProgram) {
    testing::internal::CaptureStdout();
    EXPECT_EXIT((stdout_to_stderr(), load_color_styles(screen)), testing::ExitedWithCode(1),
                "No piece styles \\[styles/\\*\\.Color\\] found\\.");
    write_text_file("styles/Bad.Color", "Bad\n");
    EXPECT_EXIT((stdout_to_stderr(), load_color_styles(screen)), testing::ExitedWithCode(1),
                "No piece styles \\[styles/\\*\\.Color\\] found\\.");
    unlink("styles/Bad.Color");
    rmdir("styles");
    EXPECT_EXIT((stdout_to_stderr(), load_color_styles(screen)), testing::ExitedWithCode(1),
                "Cannot read directory \\[styles/\\]");
    testing::internal::GetCapturedStdout();
}

// Colour 1 is the garbage tile: its channels must lie within 16 of one another. Each pair of piece
// colours from 2 up must differ by more than 60 in summed channel differences.
TEST_F(ColorStyle, InstalledStylesHaveGreyGarbageAndDistinctPieceColours) {
    color_styles list = installed_styles();
    ASSERT_GE(list.num_style, 3);
    EXPECT_NE(list.style[list.choice]->name.find("Default"), std::string::npos);
    for (const color_style* cs : list.style) {
        EXPECT_EQ(cs->tile_w, 20) << cs->name;
        EXPECT_EQ(cs->tile_h, 20) << cs->name;
        ASSERT_GE(cs->num_color, 7) << cs->name << ": garbage and six piece colours";
        const colour_vision::Rgb8 grey = tile_colour(cs->color[1]);
        EXPECT_LT(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 16)
            << cs->name << " garbage grey";
        for (int i = 2; i <= cs->num_color; ++i)
            for (int j = i + 1; j <= cs->num_color; ++j) {
                const colour_vision::Rgb8 a = tile_colour(cs->color[i]),
                                          b = tile_colour(cs->color[j]);
                // For example, (200, 60, 40) against (110, 130, 40) gives 90 + 70 + 0 = 160.
                int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                EXPECT_GT(d, 60) << cs->name << " colours " << i << " and " << j;
            }
    }
    free_styles(&list);
}

// Colour gravity is played by colour. The style for players who tell colours apart with
// difficulty keeps every two of its colours, the garbage grey included, at least 12 apart
// (CIEDE2000) with normal vision and with each dichromacy; the others are reported.
TEST_F(ColorStyle, TheMarkedStyleStaysApartForEveryColourVision) {
    using namespace colour_vision;
    // Every installed style is measured under each vision in kVisions and reported, but only the
    // marked style has to pass.
    color_styles list = installed_styles();
    bool marked_found = false;
    for (const color_style* cs : list.style) {
        std::vector<Rgb8> colours;
        for (int i = 1; i <= cs->num_color; ++i) colours.push_back(tile_colour(cs->color[i]));
        std::string report = cs->name + ": closest pair";
        for (Vision v : kVisions) {
            double closest = 1e9;
            // The others' piece colours only; the marked style's garbage grey as well.
            const size_t first = cs->name == kMarkedStyle ? 0 : 1;
            for (size_t i = first; i < colours.size(); ++i)
                for (size_t j = i + 1; j < colours.size(); ++j)
                    closest = std::min(closest, difference(colours[i], colours[j], v));
            char line[64];
            std::snprintf(line, sizeof line, " %.1f (%s)", closest, name_of(v));
            report += line;
            if (cs->name == kMarkedStyle) {
                EXPECT_GE(closest, 12.0) << name_of(v);
            }
        }
        // The closest pair for each vision is printed for every style, for information only.
        std::printf("%s\n", report.c_str());
        marked_found = marked_found || cs->name == kMarkedStyle;
    }
    // The check must not pass just because the marked style is absent.
    EXPECT_TRUE(marked_found);
    free_styles(&list);
}

// The measure itself: CIEDE2000 against Sharma, Wu and Dalal's published pairs, and the
// dichromat simulations leave greys grey and merge what each cannot tell apart.
TEST(ColourVision, MeasuresAsPublished) {
    using namespace colour_vision;
    const struct {
        Lab p, q;
        double expected;
    } pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                 {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                 {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
                 {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                 {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373}};
    // CIEDE2000 must match each published pair to within 1e-4.
    for (const auto& c : pairs) EXPECT_NEAR(ciede2000(c.p, c.q), c.expected, 1e-4);
    // Two identical greys differ by nothing under every simulated vision.
    for (Vision v : kVisions) EXPECT_LT(difference({128, 128, 128}, {128, 128, 128}, v), 1e-9);
    // Red beside a green and beside an olive: far apart for most, close for a
    // deuteranope and a protanope respectively; a tritanope tells both apart.
    const Rgb8 red = {200, 60, 40}, green = {110, 130, 40}, olive = {100, 95, 45};
    for (Rgb8 other : {green, olive}) {
        EXPECT_GT(difference(red, other, Vision::normal), 25);
        EXPECT_GT(difference(red, other, Vision::tritanopia), 25);
    }
    EXPECT_LT(difference(red, green, Vision::deuteranopia), 3);
    EXPECT_LT(difference(red, olive, Vision::protanopia), 3);
}
