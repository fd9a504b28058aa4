#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display.h"
#include "piece.h"
#include "support.h"

namespace {

void free_style(color_style* cs) {
    if (!cs) return;
    for (int i = 1; i <= cs->num_color; ++i) SDL_FreeSurface(cs->color[i]);
    delete cs;
}

void free_styles(color_styles* list) {
    for (color_style* cs : list->style) free_style(cs);
    list->style.clear();
}


// Writes a w x h BMP of one colour; with `paletted` an 8-bit image with its own palette.
std::string write_bmp(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b,
                      bool paletted = false) {
    SDL_Surface* s;
    if (paletted) {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
        SDL_Color pal[2] = {{0, 0, 0, 0}, {r, g, b, 0}};
        SDL_SetColors(s, pal, 0, 2);
        SDL_FillRect(s, nullptr, 1);
    } else {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    }
    EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
}

struct ColorStyle : testing::Test {
    TempDir temp;
    std::string dir = temp.path();
    void SetUp() override {
        init_test_display(32);
    }
    color_style* load(const std::string& text) {
        std::string path = write_text_file(dir + "/t.Color", text);
        return load_color_style(screen, path.c_str());
    }
};

// Runs inside a fresh directory whose "graphics" is the installed one.
struct ColorStylesDir : ColorStyle {
    std::string old_dir;
    void SetUp() override {
        ColorStyle::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        old_dir = buf;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(symlink((old_dir + "/graphics").c_str(), "graphics"), 0);
        mkdir("styles", 0755);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_dir.c_str()), 0); }
    static std::string two_tiles(const std::string& name) {
        return name + "\n2\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n";
    }
};

}  // namespace

TEST_F(ColorStyle, CommentsAndBlankLinesBetweenImagesAndPalettedTiles) {
    std::string tile = write_bmp(dir + "/pal.bmp", 20, 20, 200, 100, 50, true);
    testing::internal::CaptureStdout();
    color_style* cs = load("Mine\n3\n\n# garbage\ngraphics/Bright-1.bmp\n\n#\n# pieces\n\n" +
                           tile + "\n\ngraphics/Bright-3.bmp\n");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(cs, nullptr) << out;
    EXPECT_EQ(cs->name, "Mine");
    EXPECT_EQ(cs->num_color, 3);
    ASSERT_EQ(cs->color.size(), 4u);
    EXPECT_EQ(cs->color[0], cs->color[1]);
    EXPECT_EQ(cs->tile_w, 20);
    EXPECT_EQ(cs->tile_h, 20);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(cs->color[i], nullptr);
        EXPECT_EQ(cs->color[i]->format->BitsPerPixel, screen->format->BitsPerPixel);
    }
    Uint8 r, g, b;
    rgb_at(cs->color[2], 10, 10, &r, &g, &b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(out, "load_color_sty| Color Style [Mine] loaded (3 colors).\n");
    free_style(cs);
}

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
    EXPECT_EQ(load_color_style(screen, "/nonexistent/t.Color"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "load_color_sty| fopen(/nonexistent/t.Color)\n");
}

// The count is read as scanf "%d\n" reads it: every blank after the number is skipped,
// blank lines and the first path's indentation included, and text after it on the same
// line is the first image path. Later image lines are taken whole.
TEST_F(ColorStyle, CountSkipsAllWhiteSpaceAfterIt) {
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

TEST_F(ColorStyle, ImageFaultsStopTheProgram) {
    std::string tall = write_bmp(dir + "/tall.bmp", 20, 21, 10, 20, 30);
    std::string wide = write_bmp(dir + "/wide.bmp", 21, 20, 10, 20, 30);
    std::string not_bmp = write_text_file(dir + "/text.bmp", "not an image\n");
    struct Case {
        std::string text;
        std::string regex;
    } cases[] = {
        {"Short\n3\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp\n# end\n\n",
         "unexpected EOF in color style \\[Short\\]"},
        {"Short\n2\ngraphics/Bright-1.bmp\ngraphics/Bright-2.bmp",
         "unexpected EOF in color style \\[Short\\]"},
        {"Blank\n2\ngraphics/Bright-1.bmp\n   \ngraphics/Bright-2.bmp\n",
         "cannot load \\[   \\] in color style \\[Blank\\]"},
        {"Gone\n2\ngraphics/Bright-1.bmp\ngraphics/Nope.bmp\n",
         "cannot load \\[graphics/Nope\\.bmp\\] in color style \\[Gone\\]"},
        {"Junk\n2\n" + not_bmp + "\ngraphics/Bright-1.bmp\n",
         "cannot load \\[.*/text\\.bmp\\] in color style \\[Junk\\]"},
        {"Tall\n2\ngraphics/Bright-1.bmp\n" + tall + "\n",
         "\\[.*/tall\\.bmp\\] has the wrong size in color style \\[Tall\\]"},
        {"Wide\n2\ngraphics/Bright-1.bmp\n" + wide + "\n",
         "\\[.*/wide\\.bmp\\] has the wrong size in color style \\[Wide\\]"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT((stdout_to_stderr(), load(c.text)), testing::ExitedWithCode(1), c.regex)
            << c.text;
    }
}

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

TEST(ColorStyleSelect, SuffixAtTheVeryEnd) {
    EXPECT_TRUE(color_Select("Default.Color"));
    EXPECT_FALSE(color_Select("Default.Color~"));
    EXPECT_FALSE(color_Select("a.Color.Color"));
    EXPECT_FALSE(color_Select("Default.Piece"));
}

TEST_F(ColorStylesDir, MissingFixedImagesStopTheProgram) {
    // A private graphics directory: every image but one.
    ASSERT_EQ(unlink("graphics"), 0);
    mkdir("graphics", 0755);
    for (const char* f : {"Special-Bomb", "Special-Drip", "Special-DownArrow", "Special-Skull",
                          "Special-X", "Horiz-Light", "Vert-Light", "Horiz-Dark"})
        write_bmp(std::string("graphics/") + f + ".bmp", 20, 20, 90, 90, 90);
    EXPECT_EXIT((stdout_to_stderr(), load_special()), testing::ExitedWithCode(1),
                "cannot load \\[graphics/Special-YinYang\\.bmp\\], a required special piece");
    EXPECT_EXIT((stdout_to_stderr(), load_edges()), testing::ExitedWithCode(1),
                "cannot load \\[graphics/Vert-Dark\\.bmp\\], a required edge");
}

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

TEST_F(ColorStyle, InstalledStylesHaveGreyGarbageAndDistinctPieceColours) {
    testing::internal::CaptureStdout();
    color_styles list = load_color_styles(screen);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(list.num_style, 3);
    EXPECT_NE(list.style[list.choice]->name.find("Default"), std::string::npos);
    for (const color_style* cs : list.style) {
        EXPECT_EQ(cs->tile_w, 20) << cs->name;
        EXPECT_EQ(cs->tile_h, 20) << cs->name;
        ASSERT_GE(cs->num_color, 7) << cs->name << ": garbage and six piece colours";
        Uint8 r, g, b;
        rgb_at(cs->color[1], 10, 12, &r, &g, &b);
        EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 16) << cs->name << " garbage grey";
        for (int i = 2; i <= cs->num_color; ++i)
            for (int j = i + 1; j <= cs->num_color; ++j) {
                Uint8 r2, g2, b2;
                rgb_at(cs->color[i], 10, 12, &r, &g, &b);
                rgb_at(cs->color[j], 10, 12, &r2, &g2, &b2);
                int d = std::abs(r - r2) + std::abs(g - g2) + std::abs(b - b2);
                EXPECT_GT(d, 60) << cs->name << " colours " << i << " and " << j;
            }
    }
    free_styles(&list);
}
