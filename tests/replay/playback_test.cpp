// Playback of journals that do not fit this program or were tampered with: refused with
// a reason, or played to an end and reported as differing, never hanging and never
// passing a wrong game as recorded. Recording: where journals are kept and how many, and
// that the flame's pacing stays out of them.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/options.h"
#include "display/display.h"
#include "flame/xflame.h"
#include "journal/stream.h"
#include "net/socket_io.h"
#include "playback_fixture.h"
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
        {"rules", [](Journal& j) { j.header.rules += 1; }, "under rules"},
        {"game type", [](Journal& j) { j.header.game_type = 7; }, "no game type"},
        {"player", [](Journal& j) { j.header.players[1].computer = "Nobody"; },
         "computer player"},
        {"colours", [](Journal& j) { j.header.color_styles[0].num_color = 1; }, "colour styles"},
        {"choice", [](Journal& j) { j.header.color_choice = 99; }, "colour styles"},
        {"settings", [](Journal& j) { j.header.options.pop_back(); }, "settings"},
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

// The flame paces itself on a clock beneath the recording: idle waits add nothing to the
// journal, yet they are still paced.
TEST_F(Playback, TheFlamesPacingStaysOutOfTheJournal) {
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
    EXPECT_EQ(idle.stream, StreamWriter().finish()) << "the idle waits entered the journal";
    EXPECT_GE(FakeClock::now, 1000u + 5 * 16) << "the waits were not paced";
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
    std::string good = write_text_file(dir.file("good.journal"), std::string(bytes.begin(), bytes.end()));
    bytes.resize(bytes.size() / 2);
    std::string cut = write_text_file(dir.file("cut.journal"), std::string(bytes.begin(), bytes.end()));
    std::string output;
    EXPECT_EQ(run_in_child([&] { exit_with(play_back_file(good.c_str(), world(), PlaybackMode::verify)); },
                           &output), 0);
    EXPECT_NE(output.find("game 2: results"), std::string::npos) << output;
    EXPECT_NE(output.find("all 2 games as recorded"), std::string::npos) << output;
    EXPECT_EQ(run_in_child([&] { exit_with(play_back_file(cut.c_str(), world(), PlaybackMode::verify)); },
                           &output), 1);
    EXPECT_NE(output.find("damaged or truncated"), std::string::npos) << output;
    j.games[0].boards ^= 1;
    bytes = encode_journal(j);
    std::string wrong = write_text_file(dir.file("wrong.journal"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run_in_child([&] { exit_with(play_back_file(wrong.c_str(), world(), PlaybackMode::verify)); },
                           &output), 1);
    EXPECT_NE(output.find("game 1 differs from the journal"), std::string::npos) << output;
}

std::vector<std::string> journals_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).find(".journal") != std::string::npos) names.push_back(e->d_name);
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
                            "_single.journal", "x");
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
