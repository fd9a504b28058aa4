/*
 * Tests the piece-style loader and piece generation. load_piece_style reads a file holding a name
 * line, a piece count and that many shapes drawn as rows of '.' and block characters. It numbers
 * each shape's blocks from 1 in reading order and builds four counter-clockwise rotations. On any
 * fault it prints one "load_piece_sty| " line to stdout and returns null. load_piece_styles loads
 * every file in the relative "styles/" directory whose name piece_Select accepts, skips rejected
 * ones, takes a style whose name line contains "Default" as choice, and exits when none loads.
 * generate_piece derives a shape and block colours from a seed through a fixed sequence of draws
 * that the tests replay by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/fastrand.h"
#include "core/options.h"
#include "board/piece.h"
#include "support.h"

namespace {

// Rotation r of a shape as text rows ("." empty, digits for block numbers up to 9).
std::vector<std::string> rows(const piece_shape& s, int r) {
    // bitmap[r] holds dim*dim cells row by row, with cell (x, y) at x + y*dim.
    std::vector<std::string> out;
    for (int y = 0; y < s.dim; ++y) {
        std::string row;
        for (int x = 0; x < s.dim; ++x) {
            uint8_t v = s.bitmap[r][x + y * s.dim];
            // Block numbers 10 and 11 print as the characters that follow '9'.
            row += v ? static_cast<char>('0' + v) : '.';
        }
        out.push_back(row);
    }
    return out;
}

using Rows = std::vector<std::string>;

// Made before any death test forks, so a child that exits leaves it to this process.
const TempDir piece_files;

// Loads `text` as a piece file; the returned style is owned by the caller.
piece_style* load_text(const std::string& text, std::string* path_out = nullptr) {
    // Every call overwrites the same t.Piece, so an earlier test's file never reaches a later
    // load.
    std::string path = write_text_file(piece_files.file("t.Piece"), text);
    if (path_out) *path_out = path;
    return load_piece_style(path.c_str());
}

// Loads a file that must be rejected and returns what the loader printed.
std::string rejection_message(const std::string& text, std::string* path) {
    // The loader reports faults on stdout, so stdout is captured around the load; delete on a null
    // result does nothing.
    testing::internal::CaptureStdout();
    piece_style* ps = load_text(text, path);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ps, nullptr) << text;
    delete ps;
    return out;
}

// Runs the test body inside a fresh directory holding a "styles" directory.
struct StylesDir : testing::Test {
    // old_dir holds the working directory to return to, because load_piece_styles reads the
    // relative "styles/" path.
    std::string old_dir;
    TempDir dir;
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        old_dir = buf;
        // Each test then starts in an empty directory, so only the files it adds are listed.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_dir.c_str()), 0); }
    void add(const std::string& file, const std::string& text) {
        // The result is ignored because mkdir fails once the first add has made the directory.
        mkdir("styles", 0755);
        write_text_file("styles/" + file, text);
    }
};

// The leading newline ends whatever name line this is appended to, followed by count 1 and a 2×2
// square.
const char* const kSquare = "\n1\nXX\nXX\n";

}  // namespace

TEST(PieceStyle, ExampleFileNumbersBlocksInReadingOrder) {
    testing::internal::CaptureStdout();
    // A blank line separates the two shapes, and the first row of each shape sets its box width.
    piece_style* ps = load_text("Example Blocks\n2\n.X.\nXXX\n...\n\nXX\nXX\n");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->name, "Example Blocks");
    EXPECT_EQ(ps->num_shapes, 2);
    ASSERT_EQ(ps->shape.size(), 2u);
    EXPECT_EQ(ps->shape[0].dim, 3);
    EXPECT_EQ(ps->shape[0].num_blocks, 4);
    // Blocks are numbered left to right, top to bottom: ".X." gives block 1 and "XXX" gives 2, 3
    // and 4.
    EXPECT_EQ(rows(ps->shape[0], 0), (Rows{".1.", "234", "..."}));
    EXPECT_EQ(ps->shape[1].dim, 2);
    EXPECT_EQ(rows(ps->shape[1], 0), (Rows{"12", "34"}));
    EXPECT_NE(out.find("Piece Style [Example Blocks] loaded (2 pieces).\n"), std::string::npos)
        << out;
    delete ps;
}

TEST(PieceStyle, RotationsTurnCounterClockwiseAndCarryBlockNumbers) {
    piece_style* ps = load_text("Bar\n1\nXXXX\n....\n....\n....\n");
    ASSERT_NE(ps, nullptr);
    const piece_shape& bar = ps->shape[0];
    EXPECT_EQ(bar.dim, 4);
    EXPECT_EQ(bar.num_blocks, 4);
    // Block 4, top right in rotation 0, is top left in rotation 1.
    EXPECT_EQ(rows(bar, 1), (Rows{"4...", "3...", "2...", "1..."}));
    // Old cell (x, y) lands at (y, dim-1-x) in the next rotation; for the bar, block 1 at (0,0)
    // goes to (0,3), and rotations 2 and 3 repeat the turn.
    EXPECT_EQ(rows(bar, 2), (Rows{"....", "....", "....", "4321"}));
    EXPECT_EQ(rows(bar, 3), (Rows{"...1", "...2", "...3", "...4"}));
    delete ps;

    ps = load_text("L\n1\nX..\nXXX\n...\n");
    ASSERT_NE(ps, nullptr);
    // Tracing the L: block 1 at (0,0) goes to (0,2), 2 at (0,1) to (1,2), 3 at (1,1) stays, and 4
    // at (2,1) goes to (1,0).
    EXPECT_EQ(rows(ps->shape[0], 1), (Rows{".4.", ".3.", "12."}));
    delete ps;
}

TEST(PieceStyle, LayoutVariantsThatLoad) {
    struct Case {
        const char* text;
        int dim, blocks;
        Rows rot0;
    } cases[] = {
        // count followed by blank lines, blank lines between rows
        {"S\n1\n\n\n\nXX\n\nXX\n", 2, 4, {"12", "34"}},
        // count with trailing white space
        {"S\n  1  \nXX\nXX\n", 2, 4, {"12", "34"}},
        // any character but "." is a block, a space included; extra characters ignored
        {"S\n1\n# \n.Z...\n", 2, 3, {"12", ".3"}},
        // rows shorter than the first: missing cells are empty
        {"S\n1\nXXX\nX\n..\n", 3, 4, {"123", "4..", "..."}},
    };
    // In these cases the first row's length sets dim and dim rows are read, with blank lines
    // between them skipped.
    for (const Case& c : cases) {
        piece_style* ps = load_text(c.text);
        ASSERT_NE(ps, nullptr) << c.text;
        EXPECT_EQ(ps->shape[0].dim, c.dim) << c.text;
        EXPECT_EQ(ps->shape[0].num_blocks, c.blocks) << c.text;
        EXPECT_EQ(rows(ps->shape[0], 0), c.rot0) << c.text;
        delete ps;
    }
}

TEST(PieceStyle, NameLongerThanTheLineBufferIsCutAndTheCountStillFollows) {
    piece_style* ps = load_text(std::string(3000, 'N') + "\n1\nX\n");
    ASSERT_NE(ps, nullptr);
    // The name keeps its first 2046 characters and the rest of that line is dropped, so the next
    // line is still read as the count.
    EXPECT_EQ(ps->name, std::string(2046, 'N'));
    EXPECT_EQ(ps->num_shapes, 1);
    delete ps;
}

TEST(PieceStyle, SingleCellHasFourIdenticalRotations) {
    piece_style* ps = load_text("Dot\n1\nX\n");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape[0].dim, 1);
    EXPECT_EQ(ps->shape[0].num_blocks, 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rows(ps->shape[0], r), (Rows{"1"}));
    delete ps;
}

TEST(PieceStyle, ElevenBlocksFitTwelveAreRejected) {
    // 4 + 4 + 3 blocks make the largest allowed count, MAX_PIECE_BLOCKS.
    piece_style* ps = load_text("Big\n1\nXXXX\nXXXX\nXXX.\n....\n");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape[0].num_blocks, MAX_PIECE_BLOCKS);
    delete ps;

    std::string path;
    // Block-count messages number pieces from 1, while the height/width messages further on number
    // them from 0.
    std::string out = rejection_message("Big\n2\nX\nXXXX\nXXXX\nXXXX\n....\n", &path);
    EXPECT_NE(out.find("piece 2 has 12 blocks (1 to 11 allowed) in [" + path + "]"),
              std::string::npos)
        << out;
    // A shape without any block is rejected as well, since the allowed range starts at 1.
    out = rejection_message("Empty\n1\n..\n..\n", &path);
    EXPECT_NE(out.find("piece 1 has 0 blocks"), std::string::npos) << out;
}

TEST(PieceStyle, HeaderFaultsAreReportedAndRejected) {
    // The count must be a whole positive number no larger than 1000 with only white space after
    // it. Values that overflow are rejected rather than wrapped, and a count line longer than the
    // read buffer is rejected even when its extra characters are spaces.
    struct Case {
        std::string text;
        const char* message;  // %s is the path
    } cases[] = {
        {"", "unexpected EOF after name in [%s]\n"},
        {"No newline", "unexpected EOF after name in [%s]\n"},
        {"Name\n", "malformed piece count in [%s]\n"},
        {"Name\n\n\n", "malformed piece count in [%s]\n"},
        {"Name\nseven\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n1 X\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n0\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n-3\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n99999999999999999999\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n4294967297\nX\n", "malformed piece count in [%s]\n"},  // would wrap to 1
        {"Name\n1001\nX\n", "malformed piece count in [%s]\n"},
        {"Name\n1" + std::string(3000, ' ') + "\nX\n", "malformed piece count in [%s]\n"},
    };
    for (const Case& c : cases) {
        std::string path;
        std::string out = rejection_message(c.text, &path);
        char expected[512];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        // The whole output must be that one line, so nothing else is printed on rejection.
        EXPECT_EQ(out, std::string("load_piece_sty| ") + expected) << c.text;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_piece_style("/nonexistent/x.Piece"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "load_piece_sty| fopen(/nonexistent/x.Piece)\n");
}

TEST(PieceStyle, FaultsInsideShapesAreReportedAndRejected) {
    // Twelve rows, each twelve wide, with a single block, so only the box size is at fault.
    std::string twelve_wide = "S\n1\nX...........\n";
    for (int i = 0; i < 11; ++i) twelve_wide += "............\n";
    struct Case {
        std::string text;
        const char* message;  // %s is the path
    } cases[] = {
        {"S\n2\nXX\nXX\n\n", "unexpected EOF in [%s], before piece 2\n"},
        {"S\n2\nXX\nXX\nX", "unexpected EOF in [%s], before piece 2\n"},
        {"S\n1\nXX\nXX", "unexpected EOF in [%s]\n"},
        {"S\n1\nXXX\nXXX\n\n", "unexpected EOF in [%s]\n"},
        // a count beyond the file's shapes runs into its end, nothing is allocated for it
        {"S\n1000\nX\n", "unexpected EOF in [%s], before piece 2\n"},
        // a box wider than a shape's eleven blocks need, up to a row beyond the read buffer
        {twelve_wide, "piece 0 malformed height/width in [%s]\n"},
        {"S\n1\n" + std::string(5000, '.') + "\n", "piece 0 malformed height/width in [%s]\n"},
        {"S\n2\nX\n" + std::string(2047, 'X') + "\n", "piece 1 malformed height/width in [%s]\n"},
    };
    // When the file ends between shapes, "before piece N" names the next piece counting from 1; a
    // file ending inside a shape gives no number.
    for (const Case& c : cases) {
        std::string path;
        std::string out = rejection_message(c.text, &path);
        char expected[512];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_EQ(out, std::string("load_piece_sty| ") + expected) << c.text.substr(0, 40);
    }
}

TEST(PieceStyle, ElevenWideBoxLoads) {
    // Eleven wide is the largest box accepted, with one block in each top corner.
    std::string text = "Wide\n1\nX.........X\n";
    for (int i = 0; i < 10; ++i) text += "...........\n";
    piece_style* ps = load_text(text);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape[0].dim, 11);
    EXPECT_EQ(ps->shape[0].num_blocks, 2);
    // Block 2 at top right (10,0) moves to (0,0) by the rotation rule traced above.
    EXPECT_EQ(ps->shape[0].bitmap[1][0], 2) << "top right turns to top left";
    delete ps;
}

TEST(PieceStyle, FilesThatAreNotPlainOrAreHugeAreNotRead) {
    TempDir dir;
    // A fifo, a link to the character device /dev/zero (the link being followed) and a directory
    // all count as not regular and are not read.
    ASSERT_EQ(mkfifo(dir.file("fifo.Piece").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.Piece").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("dir.Piece").c_str(), 0755), 0);
    // The header plus 1<<20 newlines is just over 1048576 bytes, so the file exceeds the limit.
    write_text_file(dir.file("huge.Piece"), "Huge\n1\nX\n" + std::string(1 << 20, '\n'));
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"fifo.Piece", "[%s] is not a regular file\n"},
        {"zero.Piece", "[%s] is not a regular file\n"},
        {"dir.Piece", "[%s] is not a regular file\n"},
        {"huge.Piece", "[%s] is larger than 1048576 bytes\n"},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(c.file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_piece_style(path.c_str()), nullptr) << c.file;
        char expected[512];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("load_piece_sty| ") + expected);
    }
}

TEST(PieceStyle, SelectWantsTheSuffixAtTheVeryEnd) {
    // A name is accepted only where ".Piece" ends it. "x.Piece.Piece" is refused although it ends
    // with the suffix, and the match is case-sensitive.
    EXPECT_TRUE(piece_Select("Classic.Piece"));
    EXPECT_TRUE(piece_Select(".Piece"));
    EXPECT_FALSE(piece_Select("Old.Piece.bak"));
    EXPECT_FALSE(piece_Select("x.Piece.Piece"));
    EXPECT_FALSE(piece_Select("Classic.piece"));
    EXPECT_FALSE(piece_Select("Classic.Color"));
}

TEST_F(StylesDir, DefaultChoiceFollowsTheNameLineAndTheLastOneWins) {
    // The choice follows the name line, not the file name: Default.Piece is named "Plain",
    // lower-case "default" does not count, and the .bak file is not listed at all.
    add("Default.Piece", std::string("Plain") + kSquare);
    add("Mine.Piece", std::string("My Default Set") + kSquare);
    add("Other.Piece", std::string("default in lower case") + kSquare);
    add("Old.Piece.bak", std::string("Default backup") + kSquare);
    testing::internal::CaptureStdout();
    piece_styles list = load_piece_styles();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 3);
    ASSERT_EQ(list.style.size(), 3u);
    EXPECT_EQ(list.style[list.choice]->name, "My Default Set");
    release_piece_styles(&list);

    // A second name with the word: whichever the directory lists later wins.
    add("Zed.Piece", std::string("Default Two") + kSquare);
    testing::internal::CaptureStdout();
    list = load_piece_styles();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 4);
    EXPECT_NE(list.style[list.choice]->name.find("Default"), std::string::npos);
    // Directory order is not fixed, so the test only requires that no style after the choice also
    // carries the word.
    for (int i = list.choice + 1; i < list.num_style; ++i)
        EXPECT_EQ(list.style[i]->name.find("Default"), std::string::npos);
    release_piece_styles(&list);
}

TEST_F(StylesDir, ChoiceIsZeroWithoutDefaultAndRejectedFilesAreSkipped) {
    add("A.Piece", std::string("First") + kSquare);
    // This file's name line contains Default, but its count line fails, so the style is dropped
    // and cannot become the choice.
    add("Broken.Piece", "Broken Default\nmany\n");
    testing::internal::CaptureStdout();
    piece_styles list = load_piece_styles();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 1);
    EXPECT_EQ(list.choice, 0);
    EXPECT_EQ(list.style[0]->name, "First");
    EXPECT_NE(out.find("malformed piece count in [styles/Broken.Piece]"), std::string::npos);
    release_piece_styles(&list);
    // Release also sets the count back to zero.
    EXPECT_EQ(list.num_style, 0);
}

TEST_F(StylesDir, EveryKindOfBadFileIsNamedAndSkippedBesideAGoodOne) {
    add("Good.Piece", std::string("Good") + kSquare);
    add("Truncated.Piece", "Truncated\n2\nX\n");
    add("Wide.Piece", "Wide\n1\n" + std::string(5000, 'X') + "\n");
    ASSERT_EQ(mkfifo("styles/Fifo.Piece", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "styles/Zero.Piece"), 0);
    ASSERT_EQ(mkdir("styles/Folder.Piece", 0755), 0);
    testing::internal::CaptureStdout();
    piece_styles list = load_piece_styles();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.num_style, 1);
    EXPECT_EQ(list.style[0]->name, "Good");
    // Each skipped file is named by its path relative to the working directory.
    for (const char* message : {"unexpected EOF in [styles/Truncated.Piece], before piece 2\n",
                                "piece 0 malformed height/width in [styles/Wide.Piece]\n",
                                "[styles/Fifo.Piece] is not a regular file\n",
                                "[styles/Zero.Piece] is not a regular file\n",
                                "[styles/Folder.Piece] is not a regular file\n"})
        EXPECT_NE(out.find(message), std::string::npos) << message << out;
    release_piece_styles(&list);
}

TEST_F(StylesDir, NoUsableStyleStopsTheProgram) {
    // The parenthesised comma expression runs the redirection in the child before the load. With
    // no styles directory at all, reading the directory fails.
    EXPECT_EXIT((stdout_to_stderr(), load_piece_styles()), testing::ExitedWithCode(1),
                "Cannot read directory \\[styles/\\]");
    add("Only.Color", "x\n");
    // A directory whose only file lacks the suffix, or whose only style is rejected, counts as
    // holding no style.
    EXPECT_EXIT((stdout_to_stderr(), load_piece_styles()), testing::ExitedWithCode(1),
                "No piece styles \\[styles/\\*\\.Piece\\] found\\.");
    add("Broken.Piece", "Broken\n");
    EXPECT_EXIT((stdout_to_stderr(), load_piece_styles()), testing::ExitedWithCode(1),
                "No piece styles \\[styles/\\*\\.Piece\\] found\\.");
}

TEST(PieceStyle, InstalledStylesLoadAndTheDefaultIsTheClassicSet) {
    testing::internal::CaptureStdout();
    // This runs in the test's own working directory, which must hold the installed styles; the
    // default among them has seven four-block shapes.
    piece_styles list = load_piece_styles();
    testing::internal::GetCapturedStdout();
    ASSERT_GE(list.num_style, 2);
    const piece_style* def = list.style[list.choice];
    EXPECT_NE(def->name.find("Default"), std::string::npos);
    ASSERT_EQ(def->num_shapes, 7);
    for (const piece_shape& s : def->shape) EXPECT_EQ(s.num_blocks, 4);
    release_piece_styles(&list);
}

// ---- piece generation --------------------------------------------------------------

struct Generate : testing::Test {
    // The Mix style has three shapes of 1, 4 and 8 blocks, so the number of per-block draws varies
    // with the shape.
    piece_style* ps = nullptr;
    int num_color = 0;  // the colour style's number of colours
    KeepOptions keep_options;
    void SetUp() override {
        ps = load_text("Mix\n3\nX\n\n.X.\nXXX\n...\n\nXXX\nX.X\nXXX\n");
        ASSERT_NE(ps, nullptr);
        // With 8 colours the piece colours run from 2 to 8, the seven that the colour test below
        // expects to see.
        num_color = 8;
    }
    void TearDown() override { delete ps; }
};

TEST_F(Generate, SameSeedSamePieceWhateverWasDrawnBetween) {
    for (int power : {0, 1}) {
        Options.power_pieces = power;
        for (uint32_t seed : {1u, 42u, 123456789u, 0xFFFFFFF0u}) {
            // generate_piece reseeds from its seed argument, so a different generator state and
            // fifty extra draws between the calls change nothing.
            play_piece a = generate_piece(*ps, num_color, seed);
            SeedRandom(seed + 7);
            for (int i = 0; i < 50; ++i) FastRandom(1000);
            play_piece b = generate_piece(*ps, num_color, seed);
            EXPECT_EQ(a.base, b.base);
            EXPECT_EQ(a.special, b.special);
            EXPECT_EQ(0, std::memcmp(a.colormap, b.colormap, sizeof a.colormap));
        }
    }
}

TEST_F(Generate, DrawOrderAndCountAreFixed) {
    for (int power : {0, 1}) {
        Options.power_pieces = power;
        int specials = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            play_piece p = generate_piece(*ps, num_color, seed);
            uint32_t after = GetRandSeed();

            // The same draws by hand.
            SeedRandom(seed);
            // Draw order: the shape from the style's count, two colours, the power draw only when
            // power_pieces is on, then the power kind.
            int s = FastRandom(3);
            int a = FastRandom(7) + 2;
            int b = FastRandom(7) + 2;
            int special = -1;
            if (power && FastRandom(10000) <= 1999) special = FastRandom(4);
            ASSERT_EQ(p.base, &ps->shape[s]);
            ASSERT_EQ(p.special, special);
            const int n = ps->shape[s].num_blocks;
            for (int c = 1; c <= n; ++c) {
                if (special >= 0) {
                    ASSERT_EQ(p.colormap[c], special);
                } else {
                    // Each ordinary block draws once: 0 to 24 of 100 gives colour a (about one
                    // block in four) and the rest give b. Power pieces make no per-block draws and
                    // give every block the kind's value.
                    ASSERT_EQ(p.colormap[c], FastRandom(100) <= 24 ? a : b);
                }
            }
            // The generator must end where the hand replay ends, so no extra draw may be made.
            EXPECT_EQ(after, GetRandSeed()) << "seed " << seed;
            if (!power) {
                // shape, two colours, one per block
                SeedRandom(seed);
                // Without power pieces that is 3 + n draws. FastRandom(2) is used only to advance
                // the generator, and the check relies on it moving one step per call whatever the
                // range.
                for (int i = 0; i < 3 + n; ++i) FastRandom(2);
                EXPECT_EQ(after, GetRandSeed());
            }
            if (special >= 0) ++specials;
            // Entries past the shape's blocks stay zero.
            for (int c = n + 1; c <= MAX_PIECE_BLOCKS; ++c) EXPECT_EQ(p.colormap[c], 0);
        }
        // About 60 of 300 are expected at one in five, so 20 is a loose lower bound.
        if (power)
            EXPECT_GT(specials, 20) << "about one piece in five is a power piece";
        else
            EXPECT_EQ(specials, 0);
    }
}

TEST_F(Generate, PowerPieceOnDrawsUpTo1999) {
    Options.power_pieces = 1;
    struct Case {
        uint16_t draw;
        bool power;
    } cases[] = {{1999, true}, {2000, false}, {0, true}, {9999, false}};
    for (const Case& c : cases) {
        // The power draw follows the shape and the two colours.
        play_piece p = generate_piece(*ps, num_color, seed_giving(3, 10000, c.draw));
        // Draws 0 to 1999 of 10000 make a power piece, which puts 1999 and 2000 on either side of
        // the bound.
        EXPECT_EQ(p.special >= 0, c.power) << "draw " << c.draw;
    }
}

TEST_F(Generate, TwoColourStyleGivesColourTwoEverywhere) {
    Options.power_pieces = 0;
    // With two colours the only colour at or above 2 is 2, so every block gets it whether it draws
    // a or b.
    num_color = 2;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        play_piece p = generate_piece(*ps, num_color, seed);
        for (int c = 1; c <= p.base->num_blocks; ++c) ASSERT_EQ(p.colormap[c], 2);
    }
}

TEST_F(Generate, OrdinaryPiecesUseAtMostTwoColoursOfTheStyle) {
    Options.power_pieces = 0;
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        play_piece p = generate_piece(*ps, num_color, seed);
        // These are the colours of the piece's blocks; slot 0 is not a block.
        std::set<int> colours(p.colormap + 1, p.colormap + 1 + p.base->num_blocks);
        EXPECT_LE(colours.size(), 2u);
        for (int c : colours) {
            EXPECT_GE(c, 2);
            EXPECT_LE(c, num_color);
            seen.insert(c);
        }
    }
    // Over 300 seeds all seven colours from 2 to 8 appear.
    EXPECT_EQ(seen.size(), 7u) << "every piece colour turns up";
}

TEST_F(Generate, StyleWithoutPieceColoursIsACheckedFault) {
    // A single colour leaves no piece colour, and generate_piece refuses it through an assertion
    // that exits with code 1.
    num_color = 1;
    EXPECT_EXIT((stdout_to_stderr(), generate_piece(*ps, num_color, 5)), testing::ExitedWithCode(1),
                "Failed assertion");
}
