// Playback of journals that do not fit this program or were tampered with: refused with
// a reason, or played to an end and reported as differing, never hanging and never
// passing a wrong game as recorded. Recording: where journals are kept and how many, and
// that the flame's pacing stays out of them.
#include <dirent.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/options.h"
#include "display/display.h"
#include "draw/viewer_note.h"
#include "flame/xflame.h"
#include "journal/stream.h"
#include "journal/varint.h"
#include "net/socket_io.h"
#include "play/play.h"
#include "playback_fixture.h"
#include "replay/game_options.h"
#include "replay/recorder.h"

namespace {

using Playback = PlaybackWorldTest;

TEST_F(Playback, JournalsThatDoNotFitThisProgramAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        void (*spoil)(Journal&);
        const char* reason;
    };
    const Case cases[] = {
        {"version", [](Journal& j) { j.header.version = "0.0.1"; }, "recorded by obrix 0.0.1"},
        {"newer rules", [](Journal& j) { j.header.rules = RULES_VERSION + 1; }, "under rules"},
        {"no rules", [](Journal& j) { j.header.rules = OLDEST_RULES_VERSION - 1; }, "under rules"},
        {"game type", [](Journal& j) { j.header.game_type = 7; }, "no game type"},
        {"player", [](Journal& j) { j.header.players[1].computer = "Nobody"; }, "computer player"},
        {"colours", [](Journal& j) { j.header.color_styles[0].num_color = 1; }, "colour styles"},
        {"choice", [](Journal& j) { j.header.color_choice = 99; }, "colour styles"},
        {"settings", [](Journal& j) { j.header.options.resize(2); }, "settings"},
    };
    for (const Case& c : cases) {
        Journal j = golden("computer-vs-computer");
        c.spoil(j);
        EXPECT_NE(playback_refusal(j, world()).find(c.reason), std::string::npos) << c.what;
    }
    Journal j = golden("computer-vs-computer");
    j.header.piece_style = "Broken\n1\n\n";
    EXPECT_EQ(quietly(j).first_difference, 1) << "a piece style that does not load";
}

TEST_F(Playback, AGameThatComesOutDifferentlyIsNamed) {
    Journal j = golden("single");
    ASSERT_EQ(j.games.size(), 3u);
    j.games[1].score[0] += 1;
    PlaybackReport r = quietly(j);
    EXPECT_TRUE(r.ran_as_recorded);
    EXPECT_EQ(r.first_difference, 2);
}

// A game the journal has and the run did not play, or the other way round, is a
// difference too.
TEST_F(Playback, AGameMissingOnEitherSideIsADifference) {
    Journal j = golden("single");
    ASSERT_EQ(j.games.size(), 3u);
    j.games.pop_back();
    PlaybackReport r = quietly(j);
    EXPECT_EQ(r.games.size(), 3u);
    EXPECT_EQ(r.first_difference, 3) << "the run played a game the journal lacks";
    j = golden("single");
    j.games.push_back(j.games.back());
    EXPECT_EQ(quietly(j).first_difference, 4) << "the journal has a game the run did not play";
}

// The game is played under the journal's settings, styles and levels: the same input
// under another one comes out differently, and this program's own preferences change
// nothing.
TEST_F(Playback, TheRecordedSettingsStylesAndLevelsAreTheOnesPlayed) {
    set_default_options();
    using Setting = void (*)(OptionsRecord&);
    const struct {
        const char* what;
        Setting setting;
        void (*change)(Journal&);
    } cases[] = {
        {"power pieces on", [](OptionsRecord& o) { o.power_pieces = 1; }, nullptr},
        {"double difficulty on", [](OptionsRecord& o) { o.double_difficulty = 1; }, nullptr},
        {"long settle off", [](OptionsRecord& o) { o.long_settle = 0; }, nullptr},
        {"the first player's level", nullptr, [](Journal& j) { j.header.players[0].level++; }},
        {"one colour fewer", nullptr,
         [](Journal& j) { j.header.color_styles[j.header.color_choice].num_color--; }},
        {"another piece style", nullptr,
         [](Journal& j) { j.header.piece_style = read_text_file("styles/Pentomino.Piece"); }},
    };
    const Journal recorded = golden("two-players");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j = recorded;
        if (c.setting) {
            OptionsRecord o = Options;
            bool keys = false;
            ASSERT_TRUE(apply_recorded_options(j.header.options, &o, &keys));
            c.setting(o);
            j.header.options = game_option_values(o, keys);
        } else {
            c.change(j);
        }
        ASSERT_EQ(playback_refusal(j, world()), "");
        EXPECT_NE(quietly(j).first_difference, 0);
    }
    Options.power_pieces = Options.double_difficulty = 1;
    Options.long_settle = Options.upward_rotation = 0;
    EXPECT_EQ(quietly(recorded).first_difference, 0) << "this program's preferences were played";
    set_default_options();
}

TEST_F(Playback, InputThatDoesNotFitTheRunEndsItAndIsReported) {
    // Another run's input: the games go their own way, the run is told to quit when the
    // input runs out, and the first game is reported.
    Journal j = golden("person-vs-velm");
    j.stream = golden("two-players").stream;
    PlaybackReport r = quietly(j);
    EXPECT_FALSE(r.ran_as_recorded);
    EXPECT_EQ(r.first_difference, 1);
    // The right input with another start of the random generator.
    j = golden("computer-vs-computer");
    j.header.random_state ^= 0x5555;
    r = quietly(j);
    EXPECT_NE(r.first_difference, 0);
}

// The flame paces itself on a clock beneath the recording: idle waits add no clock reads
// to the journal, yet they are still paced; what their frames drew is kept.
TEST_F(Playback, TheFlamesPacingStaysOutOfTheJournalButItsDrawsAreKept) {
    Options.flame = 1;
    FakeClock::install();
    // A schedule left by an earlier flame must not shorten the new flame's first waits.
    FakeClock::now = 990;
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    flame_idle();
    obrix_xflame_setup(flame_layer, widget_layer, screen);
    FakeClock::now = 1000;
    start_recording(JournalHeader{});
    for (int i = 0; i < 10; i++) flame_idle();
    const Journal idle = finish_recording();
    FakeClock::uninstall();
    set_default_options();
    StreamReader r(idle.stream);
    uint32_t t;
    EXPECT_FALSE(r.clock(&t)) << "the flame's pacing entered the journal";
    int frames = 0;
    for (int i = 0; i < 10; i++) {
        uint64_t draws;
        r.flame(&draws);
        if (draws) ++frames;
        EXPECT_TRUE(draws == 0 || draws == static_cast<uint64_t>(flame_layer->w / 2)) << draws;
    }
    EXPECT_EQ(frames, 5) << "every other pass is a frame, the others wait for it";
    EXPECT_TRUE(r.finished());
    EXPECT_GE(FakeClock::now, 1000u + 5 * 16) << "the waits were not paced";
}

// Games played with the flame on: how many frames a wait ran depended on the wall clock,
// so a playback draws what the journal says the frames drew, whatever its own flame does.
TEST_F(Playback, AHeadlessPlaybackOfFlameGamesIsTheSameWhateverTheFlamesClock) {
    const Journal j = golden("single-flame");
    ASSERT_EQ(j.games.size(), 3u);
    static uint32_t pace_now = 0;
    static uint32_t jump = 1;
    for (uint32_t seed : {1u, 7u, 1000u, 33u}) {
        jump = seed;
        set_clock_hooks({nullptr, nullptr, nullptr, []() {
                             jump = jump * 1103515245u + 12345u;
                             return pace_now += jump % 40;
                         }});
        const PlaybackReport r = quietly(j);
        reset_clock_hooks();
        EXPECT_TRUE(r.ran_as_recorded) << seed;
        EXPECT_EQ(r.games, j.games) << seed;
    }
}

// A journal of rules 1 kept no flame draws: it is played when its games come out as
// recorded without them, and refused with the reason when they do not.
TEST_F(Playback, JournalsFromBeforeTheFlamesDrawsWereKeptPlayOnlyWhereTheyReplayExactly) {
    const Journal kept = load(std::string(OBRIX_GOLDEN_DIR) + "/legacy/single-rules1.journal");
    ASSERT_EQ(kept.header.rules, 1u);
    EXPECT_EQ(playback_refusal(kept, world()), "");
    EXPECT_EQ(quietly(kept).first_difference, 0);
    Journal flame = golden("single-flame");
    flame.header.rules = 1;
    EXPECT_NE(playback_refusal(flame, world()).find("before the flame's draws were kept"),
              std::string::npos);
}

// Every clock read of a recording is in its journal, in order; a long run of one value is
// one record.
TEST(Recording, EveryClockReadIsJournaledAndARepeatedValueOnlyCounts) {
    FakeClock::install();
    start_recording(JournalHeader{});
    for (int i = 0; i < 100000; i++) ticks();
    FakeClock::now += 3;
    ticks();
    FakeClock::now = 0;
    ticks();
    const Journal j = finish_recording();
    FakeClock::uninstall();
    EXPECT_LT(j.stream.size(), 20u);
    StreamReader r(j.stream);
    std::vector<uint32_t> read;
    for (uint32_t t; r.clock(&t);) read.push_back(t);
    ASSERT_EQ(read.size(), 100002u);
    EXPECT_EQ(std::count(read.begin(), read.end(), 1000u), 100000);
    EXPECT_EQ(read[100000], 1003u);
    EXPECT_EQ(read[100001], 0u) << "a read of 0 after others";
}

// A peer that sends without end (a flood): every receive gets a full buffer.
long flooding_receive(int, uint8_t* into, size_t max, std::string*) {
    std::fill(into, into + max, 'p');
    return static_cast<long>(max);
}

// The recording keeps a flood's bytes only up to its bound, then stops with a word in the
// log; the connection goes on receiving, and the journal comes back without records.
TEST(Recording, AFloodFromThePeerStopsTheRecordingAtItsBound) {
    set_socket_io({flooding_receive, nullptr});
    start_recording(JournalHeader{});
    const SocketIo io = current_socket_io();
    testing::internal::CaptureStdout();
    uint8_t chunk[4096];
    std::string why;
    size_t received = 0;
    while (received < 2 * MAX_RECORDING_BYTES) {
        ASSERT_EQ(io.receive(-1, chunk, sizeof chunk, &why), static_cast<long>(sizeof chunk));
        received += sizeof chunk;
    }
    const std::string said = testing::internal::GetCapturedStdout();
    const Journal j = finish_recording();
    reset_socket_io();
    EXPECT_NE(said.find("recording stopped"), std::string::npos) << said;
    EXPECT_TRUE(j.stream.empty());
}

uint32_t slept_beneath = 0;

// Headless playback never sleeps, however often the run waits for input.
TEST_F(Playback, AHeadlessPlaybackNeverSleeps) {
    set_clock_hooks({nullptr, [](uint32_t ms) { slept_beneath += ms; }, nullptr});
    // Two people's games with notices between them: waits the flame paces.
    const PlaybackReport r = quietly(golden("two-players"));
    reset_clock_hooks();
    EXPECT_EQ(r.first_difference, 0);
    EXPECT_EQ(slept_beneath, 0u);
}

// The child ends at once with the status, as the program does after playback; what it
// still holds is the parent's business.
[[noreturn]] void exit_with(int status) {
    std::fflush(stdout);
    _exit(status);
}

TEST_F(Playback, TheFileIsCheckedAndPlayedWithAnExitStatus) {
    TempDir dir;
    Journal j = golden("marathon");
    std::vector<uint8_t> bytes = encode_journal(j);
    std::string good =
        write_text_file(dir.file("good.journal"), std::string(bytes.begin(), bytes.end()));
    bytes.resize(bytes.size() / 2);
    std::string cut =
        write_text_file(dir.file("cut.journal"), std::string(bytes.begin(), bytes.end()));
    std::string output;
    EXPECT_EQ(run_in_child(
                  [&] { exit_with(play_back_file(good.c_str(), world(), PlaybackMode::verify)); },
                  &output),
              0);
    EXPECT_NE(output.find("game 2: results"), std::string::npos) << output;
    EXPECT_NE(output.find("all 2 games as recorded"), std::string::npos) << output;
    EXPECT_EQ(
        run_in_child([&] { exit_with(play_back_file(cut.c_str(), world(), PlaybackMode::verify)); },
                     &output),
        1);
    EXPECT_NE(output.find("damaged or truncated"), std::string::npos) << output;
    j.games[0].boards ^= 1;
    bytes = encode_journal(j);
    std::string wrong =
        write_text_file(dir.file("wrong.journal"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run_in_child(
                  [&] { exit_with(play_back_file(wrong.c_str(), world(), PlaybackMode::verify)); },
                  &output),
              1);
    EXPECT_NE(output.find("game 1 differs from the journal"), std::string::npos) << output;
}

std::vector<std::string> journals_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).find(".journal") != std::string::npos)
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KeptJournals, TheNewestTwentyAreKeptUnderDateTimeAndGameType) {
    TempDir dir;
    const std::string folder = dir.file("replays");
    Journal j;
    j.header.game_type = 5;
    StreamWriter w;
    j.stream = w.finish();
    // Older journals already there, named the same way.
    mkdir(folder.c_str(), 0777);
    for (int i = 0; i < KEPT_JOURNALS; i++)
        write_text_file(folder + "/2000-01-01_00-00-" + (i < 10 ? "0" : "") + std::to_string(i) +
                            "_single.journal",
                        "x");
    write_text_file(folder + "/notes.txt", "kept");
    FakeClock::install();
    FakeClock::wall = 1700000000;
    testing::internal::CaptureStdout();
    std::string path = keep_journal(j, folder);
    testing::internal::GetCapturedStdout();
    FakeClock::uninstall();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.find("_computer-vs-computer.journal"), std::string::npos) << path;
    std::vector<std::string> left = journals_in(folder);
    ASSERT_EQ(left.size(), static_cast<size_t>(KEPT_JOURNALS));
    EXPECT_EQ(left.front(), "2000-01-01_00-00-01_single.journal") << "the oldest went";
    EXPECT_EQ(read_text_file(folder + "/notes.txt"), "kept");
}

TEST(KeptJournals, AFolderThatCannotBeMadeCostsAMessageOnly) {
    TempDir dir;
    write_text_file(dir.file("replays"), "a file in the way");
    Journal j;
    j.stream = StreamWriter().finish();
    testing::internal::CaptureStdout();
    std::string path = keep_journal(j, dir.file("replays"));
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(path, "");
    EXPECT_NE(said.find("not kept"), std::string::npos) << said;
}

}  // namespace

// Headers no real run writes: refused with the reason before anything is played.
TEST_F(Playback, HeadersNoRealRunWritesAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(Journal&);
        const char* reason;
    };
    const Case cases[] = {
        {"small tiles",
         [](Journal& j) {
             j.header.color_styles[0] = {"Elsewhere", 8, 16, 16};
         },
         "colour styles"},
        {"huge tiles",
         [](Journal& j) {
             j.header.color_styles[0] = {"Elsewhere", 254, 256, 256};
         },
         "colour styles"},
        {"highest level", [](Journal& j) { j.header.players[0].level = INT32_MAX; }, "players"},
        {"lowest level", [](Journal& j) { j.header.players[0].level = INT32_MIN; }, "players"},
        {"level past the files'", [](Journal& j) { j.header.players[0].level = 1000; }, "players"},
        {"delay factor", [](Journal& j) { j.header.players[1].delay_factor = 101; }, "players"},
        {"negative delay", [](Journal& j) { j.header.players[1].delay_factor = -1; }, "players"},
        {"key repeat 0", [](Journal& j) { j.header.options[8] = 0; }, "settings"},
        {"key repeat 33", [](Journal& j) { j.header.options[8] = 33; }, "settings"},
    };
    for (const Case& c : cases) {
        Journal j = golden("person-vs-simple-robot");
        ASSERT_EQ(playback_refusal(j, world()), "");
        c.spoil(j);
        EXPECT_NE(playback_refusal(j, world()).find(c.reason), std::string::npos) << c.what;
    }
    Journal j = golden("person-vs-simple-robot");
    j.header.players[0].level = -999;
    EXPECT_EQ(playback_refusal(j, world()), "") << "the lowest level a players' file keeps";
    j.header.version = "\x1b[2J1.0";
    const std::string why = playback_refusal(j, world());
    EXPECT_EQ(why.find('\x1b'), std::string::npos) << why;
    EXPECT_NE(why.find("\\x1b[2J1.0"), std::string::npos) << why;
}

// Styles that are not installed here play with plain tiles, shared by every stand-in.
TEST_F(Playback, StylesNotInstalledPlayWithSharedPlainTiles) {
    Journal j = golden("computer-vs-computer");
    std::vector<JournalColorStyle> styles;
    for (const JournalColorStyle& c : j.header.color_styles)
        for (int copy = 0; copy < 100; copy++)
            styles.push_back(
                {c.name + " elsewhere " + std::to_string(copy), c.num_color, c.tile_w, c.tile_h});
    j.header.color_styles = styles;
    j.header.color_choice = 0;
    ASSERT_EQ(playback_refusal(j, world()), "");
    const PlaybackReport r = quietly(j);
    EXPECT_GE(r.games.size(), 1u);
}

// Runs fn in a child and gives its exit status, or -1 when it has not ended within
// `seconds` (it is then killed): a hang fails the case instead of the test run. `signal`,
// when not 0, is sent to the child after `signal_after_ms`.
int child_status_within(int seconds, const std::function<void()>& fn, int signal = 0,
                        int signal_after_ms = 0, const std::string& output = "/dev/null") {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(output.c_str(), "w", stdout)) _exit(99);
        fn();
        _exit(98);
    }
    int status = 0;
    for (int waited_ms = 0; waited_ms < seconds * 1000; waited_ms += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (signal && waited_ms == signal_after_ms) kill(pid, signal);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Checking a journal shows nothing, so it needs no font: its games come out the same.
TEST_F(Playback, AHeadlessPlaybackNeedsNoFont) {
    TTF_Font* const fonts[] = {sfont, font, lfont, hfont};
    sfont = font = lfont = hfont = nullptr;
    for (const char* name : {"single-flame", "two-players-flame", "person-vs-velm-flame"}) {
        const Journal j = golden(name);
        const PlaybackReport r = quietly(j);
        EXPECT_TRUE(r.ran_as_recorded) << name;
        EXPECT_EQ(r.games, j.games) << name;
    }
    sfont = fonts[0], font = fonts[1], lfont = fonts[2], hfont = fonts[3];
}

// A journal whose input no longer fits its run (another game type's header, a clock read
// changed) ends its playback at the end of its data: never a wait for input that cannot
// come.
TEST_F(Playback, TheEndOfAJournalsDataEndsThePlayback) {
    Journal relabelled = golden("marathon");
    relabelled.header.game_type = GAME_NETWORK;
    relabelled.header.network_role = NETWORK_LISTENED;
    Journal clock_changed = golden("single");
    clock_changed.stream[clock_changed.stream.size() / 3] ^= 0x04;
    for (const Journal* j : {&relabelled, &clock_changed}) {
        const int status =
            child_status_within(60, [&] { exit_with(quietly(*j).first_difference != 0 ? 0 : 1); });
        EXPECT_EQ(status, 0) << (j == &relabelled ? "relabelled" : "clock changed");
    }
}

// A journal that promises endless reads of one millisecond keeps a headless playback busy,
// but a request to end the program (as from `kill`) ends it, reported as not verified.
TEST_F(Playback, AHeadlessPlaybackEndsWhenTheProgramIsAskedToEnd) {
    Journal j = golden("single");
    j.stream.clear();
    for (int i = 0; i < 16; i++) {  // the wall clock, for the seeds
        j.stream.push_back(2);
        put_signed(j.stream, 1700000000);
    }
    j.stream.push_back(1);  // a clock run: the time 5000 read 2^40 times
    put_varint(j.stream, zigzag(5000));
    put_varint(j.stream, uint64_t{1} << 40);
    j.stream.push_back(6);  // the end: 2^40 empty polls and "nothing waiting" answers
    put_varint(j.stream, uint64_t{1} << 40);
    put_varint(j.stream, uint64_t{1} << 40);
    ASSERT_TRUE(stream_well_formed(j.stream));
    TempDir dir;
    const std::vector<uint8_t> bytes = encode_journal(j);
    const std::string path =
        write_text_file(dir.file("endless.journal"), std::string(bytes.begin(), bytes.end()));
    const int status = child_status_within(
        60, [&] { exit_with(play_back_file(path.c_str(), world(), PlaybackMode::verify)); },
        SIGTERM, 2000, dir.file("output"));
    EXPECT_EQ(status, 1);
    const std::string output = read_text_file(dir.file("output"));
    EXPECT_NE(output.find("stopped before the end"), std::string::npos) << output;
}

namespace {

// On screen the picture says that a replay is shown and at which speed, from the first
// game on, as the window's title does; both go back when the playback ends.
std::vector<Uint32> note_pixels() {
    const SDL_Rect c = viewer_note_column();
    std::vector<Uint32> px;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) px.push_back(pixel_at(widget_layer, x, y));
    return px;
}
std::vector<Uint32> noted_at_start;
std::string title_at_start;

TEST_F(Playback, OnScreenThePictureSaysItIsAReplayAndItsSpeed) {
    noted_at_start.clear();
    set_game_start_observer([](const GameSetup&) {
        noted_at_start = note_pixels();
        char* title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        title_at_start = title ? title : "";
        SDL_Event stop = key_press(SDLK_ESCAPE);
        SDL_PushEvent(&stop);
    });
    reset_input();
    for (int i = 0; i < 3; ++i) {  // from 1 to 8 times as fast
        SDL_Event press = key_press(SDLK_RIGHT), release = key_event(SDLK_RIGHT, false);
        SDL_PushEvent(&press);
        SDL_PushEvent(&release);
    }
    testing::internal::CaptureStdout();
    const PlaybackReport report = play_back(golden("two-players"), world(), PlaybackMode::screen);
    testing::internal::GetCapturedStdout();
    set_game_start_observer(nullptr);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(title_at_start, "Velmora Tumblor - Replay x8");
    const std::vector<Uint32> after = note_pixels();
    ASSERT_FALSE(after.empty());
    EXPECT_NE(noted_at_start, after) << "the note is gone after the playback";
    set_viewer_note({"Replay x8"});
    EXPECT_EQ(noted_at_start, note_pixels()) << "the note read \"Replay x8\"";
    set_viewer_note({});
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ(title, "Velmora Tumblor");
}

}  // namespace
