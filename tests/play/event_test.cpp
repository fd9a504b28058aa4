// The play loop driven through whole games by a fake clock and scripted buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "game_script.h"
#include "recording_presenter.h"
#include "platform/behaviour.h"
#include "sound/mixer.h"
#include "display/color_style.h"

namespace {

// A game with the installed sound styles, recorded by SDL's disk audio driver, so the
// test hears what a player would.
class HeardGame : public EventLoop {
protected:
    void SetUp() override {
        EventLoop::SetUp();
        recording = dir.file("audio.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms between buffers: faster than real time
        testing::internal::CaptureStdout();
        heard = load_sound_styles(1);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(heard.style[heard.choice]->name, "No Sound");
        style = heard.style[heard.choice];
        heard_k.clear();
        set_sound_observer([](const sound_style*, int k, int) { heard_k.push_back(k); });
        // The fake clock runs far ahead of the audio thread: every new sound plays out in
        // real time before the game goes on, as it would while the player watches.
        static size_t played;
        played = 0;
        script.on_sleep = []() {
            if (heard_k.size() == played) return;
            played = heard_k.size();
            ASSERT_TRUE(mixer_drained());
        };
    }

    // Each sound was written whole to the recording (so it played alone, uncut).
    void expect_recorded(std::initializer_list<int> sounds) {
        ASSERT_TRUE(mixer_drained());
        SDL_CloseAudio();  // closes the recording
        const std::string out = read_text_file(recording);
        for (int k : sounds) {
            const char* b = reinterpret_cast<const char*>(style->sound[k].audio_buf);
            EXPECT_NE(std::search(out.begin(), out.end(), b, b + style->sound[k].audio_len),
                      out.end())
                << sound_name[k] << " is not in the recording, whole";
        }
    }

    void TearDown() override {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        release_sound_styles(&heard);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EventLoop::TearDown();
    }

    // Waits (in real time, as the audio thread runs) until every channel has played out.
    static bool mixer_drained() {
        for (int tries = 0; tries < 1000; ++tries) {
            SDL_LockAudio();
            bool busy = false;
            for (const mixer_channel& ch : mixer_channels().sample) busy = busy || ch.in_use;
            SDL_UnlockAudio();
            if (!busy) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static std::vector<int> heard_k;
    sound_styles heard;
    sound_style* style = nullptr;
    TempDir dir;
    std::string recording;
};
std::vector<int> HeardGame::heard_k;

}  // namespace

TEST(FallDelay, FollowsLevelTables) {
    const int normal[] = {45, 40, 40, 35, 35, 30, 30, 25, 25, 20, 20,
                          15, 15, 10, 10, 8,  8,  7,  7,  6,  6};
    const int doubled[] = {45, 40, 35, 30, 25, 20, 15, 10, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1};
    KeepOptions keep;
    for (int level = 0; level <= 20; level++) {
        Options.double_difficulty = 0;
        EXPECT_EQ(fall_delay_for_level(level), normal[level]) << level;
        Options.double_difficulty = 1;
        EXPECT_EQ(fall_delay_for_level(level), doubled[level]) << level;
    }
    Options.double_difficulty = 0;
    EXPECT_EQ(fall_delay_for_level(29), 1);
    EXPECT_EQ(fall_delay_for_level(28), 2);
    EXPECT_EQ(fall_delay_for_level(500), 1);
    EXPECT_EQ(fall_delay_for_level(-1), 45);
    Options.double_difficulty = 1;
    EXPECT_EQ(fall_delay_for_level(-2), 55);
}

TEST_F(EventLoop, UntouchedPieceFallsOnePixelEvery45ms) {
    prepare(GAME_SINGLE, 0, 0);
    uint32_t start = FakeClock::now;
    int first_y = -1000;
    std::vector<std::pair<uint32_t, int>> samples;
    script.on_sleep = [&]() {
        if (first_y == -1000) first_y = pos[0].y;
        samples.emplace_back(FakeClock::now - start, pos[0].y);
    };
    at(45 * 10 + 20, BUTTON_START, true);  // Start abandons the game
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), -1);
    EXPECT_EQ(adjust[0], RESULT_NONE);
    // Sampled while sleeping, just before the pass that runs a due fall tick.
    for (auto [t, y] : samples) EXPECT_EQ(y - first_y, static_cast<int>((t - 1) / 45)) << t;
}

TEST_F(EventLoop, TimedGameEndsWhenMinusOneWouldShow) {
    prepare(GAME_SINGLE, 0, 0);
    std::vector<int> shown;
    uint32_t start = FakeClock::now;
    int time_left = 2;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0);
    EXPECT_EQ(adjust[0], RESULT_LOST);
    EXPECT_EQ(time_left, -1);
    EXPECT_GE(FakeClock::now - start, 3000u);
    EXPECT_LT(FakeClock::now - start, 3010u);
    // "clock" is asked for at 2, 1 and 0 seconds (the shown values from 30 down).
    EXPECT_EQ(clock_sounds.size(), 3u);
}

// The presenter sees the clock count down to -1 and then the time run out.
TEST_F(EventLoop, TheClockRunningOutIsReportedSecondBySecond) {
    prepare(GAME_SINGLE, 0, 0);
    int time_left = 2;
    RecordingPresenter shown;
    presenter = &shown;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0);
    const std::vector<std::string> expected = {"clock 2", "clock 1", "clock 0", "clock -1", "time"};
    EXPECT_EQ(shown.only({"clock", "time"}), expected);
    EXPECT_TRUE(clock_sounds.empty()) << "the screen's presenter was not used";
}

TEST_F(EventLoop, ClockSoundStartsAtThirtySeconds) {
    struct Case {
        int start;
        size_t sounds;                       // within the first half second
    } cases[] = {{32, 0}, {31, 1}, {1, 2}};  // 31 then 30 is shown; 1 then 0
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        clock_sounds.clear();
        at(500, BUTTON_START, true);
        int time_left = c.start;
        run(&time_left, 1, KIND_PERSON, KIND_NONE);
        EXPECT_EQ(clock_sounds.size(), c.sounds) << "from " << c.start;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, ResultsOfWinningDependOnTheClock) {
    struct Case {
        int time_left;
        int code;
        int expected0, expected1;
    } cases[] = {
        {10, BUTTON_P1_WINS, RESULT_WON, RESULT_NEUTRAL},   // player 1 clears with time left
        {0, BUTTON_P1_WINS, RESULT_NEUTRAL, RESULT_LOST},   // no whole second left is no time left
        {-5, BUTTON_P1_WINS, RESULT_NEUTRAL, RESULT_LOST},  // after the clock ran out
        {10, BUTTON_P2_WINS, RESULT_NEUTRAL, RESULT_WON},
        {10, BUTTON_P1_LOSES, RESULT_LOST, RESULT_NEUTRAL},
        {10, BUTTON_P2_LOSES, RESULT_NEUTRAL, RESULT_LOST},
    };
    for (const Case& c : cases) {
        prepare(GAME_TWO_PLAYERS, 2, 2);
        at(100, c.code, false);
        int time_left = c.time_left;
        EXPECT_EQ(run(&time_left, 0, KIND_PERSON, KIND_PERSON), 0);
        EXPECT_EQ(adjust[0], c.expected0) << c.code << " " << c.time_left;
        EXPECT_EQ(adjust[1], c.expected1) << c.code << " " << c.time_left;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, SecondPlayerShortcutsNeedASecondPlayer) {
    prepare(GAME_SINGLE, 2, 0);
    at(100, BUTTON_P2_WINS, false);
    at(200, BUTTON_P2_LOSES, false);
    at(300, BUTTON_START, true);
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), -1);
    EXPECT_EQ(adjust[0], RESULT_NONE);
}

TEST_F(EventLoop, ToppingOutLosesAndTheOtherPlayerIsNeutral) {
    prepare(GAME_TWO_PLAYERS, 2, 2);
    // Player 2's field is full up to the top, with a gap so no row clears.
    for (int y = 0; y < 20; y++)
        for (int x = 1; x < 10; x++) set_contents(&grids[1], x, y, CELL_GARBAGE);
    int time_left = 120;
    EXPECT_EQ(run(&time_left, 0, KIND_PERSON, KIND_PERSON), 0);
    EXPECT_EQ(adjust[0], RESULT_NEUTRAL);
    EXPECT_EQ(adjust[1], RESULT_LOST);
}

TEST_F(EventLoop, ButtonsGoToTheRightPlayer) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    int x0[2] = {0, 0};
    remember_start_x(x0);
    at(10, BUTTON_LEFT, true);  // stick left: player 2
    at(20, BUTTON_LEFT, false);
    at(30, BUTTON_P1_RIGHT, true);  // d: player 1 right
    at(40, BUTTON_P1_RIGHT, false);
    at(50, BUTTON_P1_RIGHT, true);
    at(60, BUTTON_START, true);
    int time_left = 120;
    run(&time_left, 0, KIND_PERSON, KIND_PERSON);
    EXPECT_EQ(pos[1].x, x0[1] - 20);
    EXPECT_EQ(pos[0].x, x0[0] + 40);
}

TEST_F(EventLoop, WithOnePersonEveryButtonControlsPlayerOne) {
    prepare(GAME_SINGLE, 0, 0);
    int x0 = 0;
    script.on_sleep = [&]() {
        if (!x0) x0 = pos[0].x;
    };
    at(10, BUTTON_LEFT, true);
    at(20, BUTTON_P1_LEFT, true);
    at(30, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    EXPECT_EQ(pos[0].x, x0 - 40);
}

TEST_F(EventLoop, HeldDropDropsOnceUntilReleased) {
    prepare(GAME_SINGLE, 0, 0);
    std::vector<int> steps;
    std::map<uint32_t, int> y_at;  // first sample at or after each of these times
    for (uint32_t t : {30u, 35u, 50u, 65u}) y_at[t] = INT32_MIN;
    uint32_t start = FakeClock::now;
    script.on_sleep = [&]() {
        uint32_t t = FakeClock::now - start;
        if (t >= 12 && t < 14) steps.push_back(State[0].fall_step);
        for (auto& [when, y] : y_at)
            if (t >= when && y == INT32_MIN) y = pos[0].y;
    };
    at(10, BUTTON_DOWN, true);  // drop: one row at once, then 20 px per tick
    at(30, BUTTON_DOWN, true);  // pressed again while held: no second drop
    at(40, BUTTON_DOWN, false);
    at(60, BUTTON_DOWN, true);  // after the release it drops again (fall ticks come at 45 and 90)
    at(80, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 20);
    EXPECT_EQ(y_at[35], y_at[30]) << "no drop without a release";
    EXPECT_EQ(y_at[65] - y_at[50], 20) << "a drop after the release";
    EXPECT_EQ(State[0].drop_armed, 0);
    EXPECT_EQ(State[0].fall_step, 20);
}

// ---- keys held at a keyboard --------------------------------------------------------

TEST_F(EventLoop, HeldDownLandsThePieceAt20PixelsPerTick) {
    prepare(GAME_SINGLE, 2, 0);  // a fall tick every 40 ms
    uint32_t start = FakeClock::now;
    uint32_t landed = 0, next_piece_falls = 0;
    std::vector<int> steps;
    script.on_sleep = [&]() {
        uint32_t t = FakeClock::now - start;
        if (!landed && State[0].falling && t > 120) steps.push_back(State[0].fall_step);
        if (!landed && State[0].settle_phase) landed = t;
        if (landed && !next_piece_falls && State[0].falling) next_piece_falls = t;
    };
    hold(SDLK_DOWN, 100, 2500);
    at(2600, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 20);
    // SDL's repeats are no presses; only the last ticks shrink to the room left below.
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend()));
    EXPECT_GT(landed, 0u);
    EXPECT_LT(landed, 100u + 1000u) << "under 20 rows at 40 ms, plus the settle delay";
    EXPECT_GT(next_piece_falls, landed);
    EXPECT_EQ(State[0].fall_step, 1) << "the next piece needs a new press of Down";
}

TEST_F(EventLoop, ATapMovesOneColumnAndAHeldKeySlides) {
    prepare(GAME_SINGLE, 0, 0);
    int x0 = 0, x_after_tap = 0;
    uint32_t start = FakeClock::now;
    script.on_sleep = [&]() {
        uint32_t t = FakeClock::now - start;
        if (!x0) x0 = pos[0].x;
        if (t >= 400 && !x_after_tap) x_after_tap = pos[0].x;
    };
    hold(SDLK_RIGHT, 100, 200);       // a 100 ms tap, SDL repeating it twice
    hold(SDLK_LEFT, 500, 500 + 185);  // the press, then repeats at 150, 165 and 180 ms
    at(800, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    EXPECT_EQ(x_after_tap, x0 + 20);
    EXPECT_EQ(pos[0].x, x0 + 20 - 4 * 20);
}

TEST_F(EventLoop, HeldAKeepsSlidingWhileTheOtherPlayerTapsUp) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    int x0[2] = {0, 0};
    remember_start_x(x0);
    hold(SDLK_a, 100, 100 + 185, 120);  // SDL stops repeating a once Up is pressed
    hold(SDLK_UP, 120, 300);
    at(400, BUTTON_START, true);
    int time_left = 120;
    run(&time_left, 0, KIND_PERSON, KIND_PERSON);
    EXPECT_EQ(pos[0].x, x0[0] - 4 * 20) << "a pressed, then repeated at 150, 165, 180 ms";
    EXPECT_EQ(pos[1].x, x0[1]);
    EXPECT_EQ(pos[1].rot, 1) << "one rotation for one press of Up";
}

// ---- gamepads ----------------------------------------------------------------------

namespace {
// Joystick events read as gamepads for one test.
struct PadsOn {
    PadsOn() { read_joysticks_as_gamepads(true); }
    ~PadsOn() { read_joysticks_as_gamepads(false); }
};
constexpr int kPadSouth = 0, kPadBack = 6, kPadStart = 7, kPadGuide = 8;
}  // namespace

TEST_F(EventLoop, APadPlaysAndOnlyItsStartAbandons) {
    PadsOn pads;
    prepare(GAME_SINGLE, 0, 0);
    int x0 = 0, x_after_tap = 0, rot_before_end = -1;
    uint32_t start = FakeClock::now;
    script.on_sleep = [&]() {
        uint32_t t = FakeClock::now - start;
        if (!x0) x0 = pos[0].x;
        if (t >= 400 && !x_after_tap) x_after_tap = pos[0].x;
        if (t >= 880 && rot_before_end < 0) rot_before_end = pos[0].rot;
    };
    auto pad_at = [&](uint32_t t, SDL_Event ev) { script.events.emplace(start + t, ev); };
    pad_at(100, pad_hat(0, SDL_HAT_RIGHT));  // a tap of the hat
    pad_at(200, pad_hat(0, SDL_HAT_CENTERED));
    pad_at(500, pad_hat(0, SDL_HAT_LEFT));  // held: the press, then 150, 165 and 180 ms
    pad_at(500 + 185, pad_hat(0, SDL_HAT_CENTERED));
    pad_at(800, pad_press(0, kPadSouth, true));
    pad_at(820, pad_press(0, kPadSouth, false));
    pad_at(840, pad_press(0, kPadGuide, true));  // the handheld's Start number
    pad_at(850, pad_press(0, kPadBack, true));
    pad_at(900, pad_press(0, kPadStart, true));
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), -1);
    EXPECT_GE(FakeClock::now - start, 900u) << "abandoned by Start, not before";
    EXPECT_EQ(adjust[0], RESULT_NONE);
    EXPECT_EQ(x_after_tap, x0 + 20);
    EXPECT_EQ(pos[0].x, x0 + 20 - 4 * 20);
    EXPECT_EQ(rot_before_end, 1);
}

TEST_F(EventLoop, TheSecondPadIsPlayerTwo) {
    PadsOn pads;
    prepare(GAME_TWO_PLAYERS, 0, 0);
    int x0[2] = {0, 0};
    remember_start_x(x0);
    uint32_t start = FakeClock::now;
    auto pad_at = [&](uint32_t t, SDL_Event ev) { script.events.emplace(start + t, ev); };
    pad_at(10, pad_hat(1, SDL_HAT_LEFT));
    pad_at(20, pad_hat(1, SDL_HAT_CENTERED));
    pad_at(30, pad_press(1, kPadSouth, true));
    pad_at(40, pad_axis(0, 0, 32767));  // the first pad's stick
    pad_at(50, pad_axis(0, 0, 0));
    pad_at(60, pad_press(1, kPadStart, true));
    int time_left = 120;
    EXPECT_EQ(run(&time_left, 0, KIND_PERSON, KIND_PERSON), -1);
    EXPECT_EQ(pos[1].x, x0[1] - 20);
    EXPECT_EQ(pos[1].rot, 1);
    EXPECT_EQ(pos[0].x, x0[0] + 20);
    EXPECT_EQ(pos[0].rot, 0);
}

TEST_F(EventLoop, ARealPressEndsTheDropButAHeldMoveKeyDoesNot) {
    struct Case {
        const char* name;
        SDLKey first;
        uint32_t first_at;
        int expected_step;
    } cases[] = {
        {"Left pressed during the drop", SDLK_LEFT, 200, 1},
        {"Left held before the drop, repeating during it", SDLK_LEFT, 50, 20},
        {"s pressed during the drop (player 1's drop key)", SDLK_s, 200, 20},
    };
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 2, 0);
        uint32_t start = FakeClock::now;
        int step_at_300 = 0;
        script.on_sleep = [&]() {
            if (FakeClock::now - start >= 300 && !step_at_300) step_at_300 = State[0].fall_step;
        };
        hold(SDLK_DOWN, 100, 400, c.first_at > 100 ? c.first_at : UINT32_MAX);
        hold(c.first, c.first_at, 400, c.first_at < 100 ? 100 : UINT32_MAX);
        at(450, BUTTON_START, true);
        int time_left = 300;
        run(&time_left, 1, KIND_PERSON, KIND_NONE);
        EXPECT_EQ(step_at_300, c.expected_step) << c.name;
        for (Grid& g : grids) release_grid(&g);
        script.events.clear();
    }
}

TEST_F(EventLoop, ABoardWithoutGarbageIsWonWhateverElseItHolds) {
    struct Case {
        uint8_t left_behind;  // in the bottom-left corner, the row not full
        int ends;
    } cases[] = {{2, 0}, {CELL_GARBAGE, -1}};
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        for (int x = 0; x < 3; x++) set_contents(&grids[0], x, 19, c.left_behind);
        at(10, BUTTON_DOWN, true);  // the first piece drops and lands
        at(5000, BUTTON_START, true);
        int time_left = 300;
        EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), c.ends) << int(c.left_behind);
        EXPECT_EQ(adjust[0], c.ends == 0 ? RESULT_WON : RESULT_NONE);
        for (Grid& g : grids) release_grid(&g);
    }
}

// The loop's rule steps report to the presenter the game was given, and it alone shows
// them: a first landing on a board without garbage wins it; on a full board the next piece
// finds no room and loses it.
TEST_F(EventLoop, AWonOrLostBoardIsReportedToTheGamesPresenter) {
    struct Case {
        bool full;
        const char* end;
        int result;
    } cases[] = {{false, "won 0", RESULT_WON}, {true, "lost 0", RESULT_LOST}};
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        for (int y = 0; y < 20 && c.full; y++)
            for (int x = 1; x < 10; x++) set_contents(&grids[0], x, y, CELL_GARBAGE);
        at(10, BUTTON_DOWN, true);
        int time_left = 300;
        RecordingPresenter shown;
        presenter = &shown;
        EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0) << c.end;
        EXPECT_EQ(adjust[0], c.result) << c.end;
        const std::vector<std::string> expected = {"dealt 0", "landed 0", "dealt 0", c.end};
        EXPECT_EQ(shown.only({"dealt", "landed", "won", "lost"}), expected);
        EXPECT_EQ(shown.said.back(), c.end);
        EXPECT_TRUE(outcome_sounds.empty()) << "the screen's presenter was not used";
        for (Grid& g : grids) release_grid(&g);
    }
}

// Seven full rows clear with the attacker's first landing: one garbage row and one
// blanking, both for the other player. A garbage block on each board keeps the game going.
TEST_F(EventLoop, AttacksGoToTheOpponent) {
    for (int attacker : {0, 1}) {
        prepare(GAME_TWO_PLAYERS, 0, 0);
        const int victim = 1 - attacker;
        for (int y = 13; y < 20; y++)
            for (int x = 0; x < 10; x++) set_contents(&grids[attacker], x, y, 2);
        for (Grid& g : grids) set_contents(&g, 9, 5, CELL_GARBAGE);
        bool blanked[2] = {false, false};
        script.on_sleep = [&]() {
            for (int i = 0; i < 2; i++) blanked[i] |= State[i].visible == 0;
        };
        at(10, attacker == 0 ? BUTTON_P1_DROP : BUTTON_DOWN, true);  // the attacker drops at once
        at(4000, BUTTON_START, true);
        int time_left = 120;
        run(&time_left, 0, KIND_PERSON, KIND_PERSON);
        EXPECT_TRUE(blanked[victim]) << "attacker " << attacker;
        EXPECT_FALSE(blanked[attacker]) << "attacker " << attacker;
        auto garbage = [](const Grid& g) { return std::count(g.contents, g.contents + 200, 1); };
        EXPECT_GT(garbage(grids[victim]), 1) << "attacker " << attacker;
        EXPECT_EQ(garbage(grids[attacker]), 1) << "attacker " << attacker;
        for (Grid& g : grids) release_grid(&g);
    }
}

// A game no one watches plays by the same rules and sounds nothing: its first landing on a
// board without garbage wins it either way.
TEST_F(EventLoop, AnUnwatchedGameIsDecidedTheSameAndHeardNot) {
    for (bool unwatched : {false, true}) {
        prepare(GAME_SINGLE, 0, 0);
        at(10, BUTTON_DOWN, true);
        outcome_sounds.clear();
        set_games_unwatched(unwatched);
        int time_left = 300;
        EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0);
        set_games_unwatched(false);
        EXPECT_EQ(adjust[0], RESULT_WON) << unwatched;
        EXPECT_EQ(outcome_sounds, unwatched ? std::vector<int>{} : std::vector<int>{SOUND_LEVELUP});
        for (Grid& g : grids) release_grid(&g);
    }
}

// The same attack as reported: the attacker's landing scores seven rows, then the victim
// is blanked and takes the garbage row.
TEST_F(EventLoop, AnAttackIsReportedAfterTheScoreThatSentIt) {
    prepare(GAME_TWO_PLAYERS, 0, 0);
    for (int y = 13; y < 20; y++)
        for (int x = 0; x < 10; x++) set_contents(&grids[0], x, y, 2);
    for (Grid& g : grids) set_contents(&g, 9, 5, CELL_GARBAGE);
    at(10, BUTTON_P1_DROP, true);
    at(4000, BUTTON_START, true);
    int time_left = 120;
    RecordingPresenter shown;
    presenter = &shown;
    EXPECT_EQ(run(&time_left, 0, KIND_PERSON, KIND_PERSON), -1);
    const std::vector<std::string> expected = {"scored 0 7 1 1", "blanked 1 1", "garbage 1",
                                               "abandoned"};
    EXPECT_EQ(shown.only({"scored", "blanked", "garbage", "abandoned"}), expected);
}

TEST_F(EventLoop, EveryPressButTheSoftDropEndsFastFalling) {
    struct Case {
        int code;
        int fall_step;
    } cases[] = {
        {BUTTON_LEFT, 1},      {BUTTON_DOWN, 1},     {BUTTON_RIGHT, 1},
        {BUTTON_A, 1},         {BUTTON_P1_LEFT, 1},  {BUTTON_P1_RIGHT, 1},
        {BUTTON_P1_ROTATE, 1}, {BUTTON_P1_DROP, 20},  // player 1's drop key keeps falling fast
        {BUTTON_PAUSE, 20}};                          // not a move button: ignored on press
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        uint32_t start = FakeClock::now;
        int step = 0;
        script.on_sleep = [&]() {
            if (!step && FakeClock::now - start >= 40) step = State[0].fall_step;
        };
        at(10, BUTTON_P1_DROP, true);  // drop: 20 pixels per tick from now on
        at(30, c.code, true);
        at(60, BUTTON_START, true);
        int time_left = 300;
        run(&time_left, 1, KIND_PERSON, KIND_NONE);
        EXPECT_EQ(step, c.fall_step) << "code " << c.code;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, RotationOnlyWhileArmed) {
    prepare(GAME_SINGLE, 0, 0);
    std::map<uint32_t, int> rot_at = {{20, -1}, {45, -1}, {65, -1}};
    uint32_t start = FakeClock::now;
    script.on_sleep = [&]() {
        for (auto& [when, rot] : rot_at)
            if (rot < 0 && FakeClock::now - start >= when) rot = pos[0].rot;
    };
    at(10, BUTTON_A, true);
    at(30, BUTTON_A, true);  // still held: no second turn
    at(50, BUTTON_A, false);
    at(55, BUTTON_A, true);
    at(80, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    EXPECT_EQ(rot_at[20], 1);
    EXPECT_EQ(rot_at[45], 1);
    EXPECT_EQ(rot_at[65], 2);
}

// Which release re-arms which player's drop and rotation.
TEST_F(EventLoop, ReleasesReArmTheirOwnPlayer) {
    struct Armed {
        int drop0, rotate0, drop1, rotate1;
        bool operator==(const Armed& o) const {
            return drop0 == o.drop0 && rotate0 == o.rotate0 && drop1 == o.drop1 &&
                   rotate1 == o.rotate1;
        }
    };
    struct Case {
        int kind2;
        int released;
        Armed expected;
    } cases[] = {
        // With one person the stick's drop and A re-arm player 1 too (player 2's
        // record is re-armed as well, unused).
        {KIND_NONE, BUTTON_DOWN, {1, 0, 1, 0}},
        {KIND_NONE, BUTTON_A, {0, 1, 0, 1}},
        // With two, each player's own keys.
        {KIND_PERSON, BUTTON_P1_ROTATE, {0, 1, 0, 0}},
        {KIND_PERSON, BUTTON_P1_DROP, {1, 0, 0, 0}},
        {KIND_PERSON, BUTTON_A, {0, 0, 0, 1}},
        {KIND_PERSON, BUTTON_DOWN, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const bool two = c.kind2 == KIND_PERSON;
        prepare(two ? GAME_TWO_PLAYERS : GAME_SINGLE, 0, 0);
        Armed seen{-1, -1, -1, -1};
        uint32_t start = FakeClock::now;
        script.on_sleep = [&]() {
            if (seen.drop0 < 0 && FakeClock::now - start >= 70)
                seen = {State[0].drop_armed, State[0].rotate_armed, State[1].drop_armed,
                        State[1].rotate_armed};
        };
        // Every drop and rotation is used up first.
        const int presses[] = {BUTTON_DOWN, BUTTON_A, BUTTON_P1_DROP, BUTTON_P1_ROTATE};
        for (int k = 0; k < (two ? 4 : 2); k++) at(10 + 10 * k, presses[k], true);
        at(60, c.released, false);
        at(90, BUTTON_START, true);
        int time_left = 300;
        run(&time_left, two ? 0 : 1, KIND_PERSON, c.kind2);
        EXPECT_TRUE(seen == c.expected)
            << "release " << c.released << (two ? " with two persons: " : " alone: ") << seen.drop0
            << seen.rotate0 << seen.drop1 << seen.rotate1;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, KeyRepeatDuringPlay) {
    struct Case {
        int key_repeat, delay;
    } cases[] = {{1, 500}, {8, 62}, {32, 15}};
    for (const Case& c : cases) {
        prepare(GAME_SINGLE, 0, 0);
        Options.key_repeat = c.key_repeat;
        int delay = -1, interval = -1;
        script.on_sleep = [&]() { SDL_GetKeyRepeat(&delay, &interval); };
        at(20, BUTTON_START, true);
        int time_left = 300;
        run(&time_left, 1, KIND_PERSON, KIND_NONE);
        EXPECT_EQ(delay, c.delay) << c.key_repeat;
        EXPECT_EQ(interval, 15) << c.key_repeat;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, WindowCloseAbandonsTheGame) {
    prepare(GAME_TWO_PLAYERS, 1, 1);
    script.events.emplace(FakeClock::now + 500, SDL_Event{SDL_QUIT});
    int time_left = 120;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(&time_left, 0, KIND_PERSON, KIND_PERSON), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Window-manager exit request."),
              std::string::npos);
    EXPECT_EQ(adjust[0], RESULT_NONE);
    EXPECT_EQ(adjust[1], RESULT_NONE);
    EXPECT_TRUE(quit_requested());
}

TEST_F(EventLoop, PauseShiftsDeadlinesAndFreezesThePiece) {
    prepare(GAME_SINGLE, 0, 0);
    int y_before = 0, y_during = 0;
    uint32_t start = FakeClock::now;
    uint32_t next_fall_paused = 0;
    script.on_sleep = [&]() {
        uint32_t t = FakeClock::now - start;
        if (t >= 200 && !y_before) {
            y_before = pos[0].y;
            next_fall_paused = State[0].next_fall;
        }
        if (t >= 10150 && !y_during) y_during = pos[0].y;
    };
    at(201, BUTTON_PAUSE, false);    // pause
    at(10201, BUTTON_PAUSE, false);  // resume after 10 s
    at(10202, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    EXPECT_EQ(y_during, y_before);
    EXPECT_GE(State[0].next_fall, next_fall_paused + 10000);
    EXPECT_EQ(time_left, 299) << "the clock lost no time while paused";
}

// Leaving the window pauses a game with a person at this machine until they press `p`;
// computers playing each other, a mouse leaving the window and the handheld play on.
TEST_F(EventLoop, LeavingTheWindowPausesAPersonsGame) {
    static AI_Player idle = {
        "Idle",
        "does nothing",
        [](void*, const Grid*, play_piece*, play_piece*, int, int, int) { return 0; },
        [](void*, const Grid*, play_piece*, play_piece*, int, int, int) {},
        [](void* s, const Grid*) { return s; },
        0,
        nullptr,
        nullptr};
    AI_Player* ai[2] = {&idle, &idle};
    const struct {
        int game_type, kind1, kind2;
        Uint8 state;
        bool pauses;
    } cases[] = {
        {GAME_SINGLE, KIND_PERSON, KIND_NONE, SDL_APPINPUTFOCUS, true},
        {GAME_SINGLE, KIND_PERSON, KIND_NONE, SDL_APPACTIVE, true},  // minimised
        {GAME_TWO_PLAYERS, KIND_PERSON, KIND_PERSON, SDL_APPINPUTFOCUS, true},
        {GAME_SINGLE_VS_AI, KIND_PERSON, KIND_COMPUTER, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS,
         true},
        {GAME_SINGLE, KIND_PERSON, KIND_NONE, SDL_APPMOUSEFOCUS, false},
        {GAME_AI_VS_AI, KIND_COMPUTER, KIND_COMPUTER, SDL_APPINPUTFOCUS, false},
    };
    for (const auto& c : cases) {
        prepare(c.game_type, 1, 1);
        SDL_Event left{};
        left.active = {SDL_ACTIVEEVENT, 0, c.state};
        SDL_Event back = left;
        back.active.gain = 1;
        script.events.emplace(FakeClock::now + 201, left);
        script.events.emplace(FakeClock::now + 5000, back);
        at(10201, BUTTON_PAUSE, false);  // the player is back and goes on
        at(10202, BUTTON_START, true);
        int time_left = 300;
        run(&time_left, 1, c.kind1, c.kind2, 1234, ai);
        const bool paused = time_left == 299;
        EXPECT_EQ(paused, c.pauses && Platform.pause_when_window_left)
            << c.game_type << " state " << int(c.state) << ": " << time_left << " s left";
        for (Grid& g : grids) release_grid(&g);
    }
}

// F1 stops the game for the help as a pause does: the clock loses no time. The handheld
// has no help key.
TEST_F(EventLoop, HelpPausesTheGameUntilAKey) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "no help key on the handheld";
    prepare(GAME_SINGLE, 0, 0);
    at(201, BUTTON_HELP, true);
    at(10201, BUTTON_X, true);  // any button closes the help
    at(10202, BUTTON_START, true);
    int time_left = 300;
    run(&time_left, 1, KIND_PERSON, KIND_NONE);
    EXPECT_EQ(time_left, 299) << "the clock lost no time while the help was shown";
}

TEST_F(EventLoop, ComputerTimetable) {
    static int thinks, moves;
    static AI_Player fake = {
        "Fake",
        "counts calls",
        [](void*, const Grid*, play_piece*, play_piece*, int, int, int) {
            moves++;
            return 0;
        },
        [](void*, const Grid*, play_piece*, play_piece*, int, int, int) { thinks++; },
        [](void* s, const Grid*) { return s; },
        0,
        nullptr,
        nullptr};
    struct Case {
        int type;
        int factor;
        int expected_factor_after;
        int ai_delay;
    } cases[] = {
        {GAME_SINGLE_VS_AI, 0, 0, 15},
        {GAME_SINGLE_VS_AI, 250, 100, 100},
        {GAME_SINGLE_VS_AI, -3, 1, 1},
        {GAME_AI_VS_AI, 250, 250, 15},
    };
    for (const Case& c : cases) {
        prepare(c.type, 0, 0);
        fake.delay_factor = c.factor;
        AI_Player* ai[2] = {&fake, &fake};
        at(1000, BUTTON_START, true);
        thinks = moves = 0;
        int time_left = 120;
        int kind1 = c.type == GAME_AI_VS_AI ? KIND_COMPUTER : KIND_PERSON;
        run(&time_left, 0, kind1, KIND_COMPUTER, 1, ai);
        EXPECT_EQ(fake.delay_factor, c.expected_factor_after);
        EXPECT_EQ(State[1].ai_delay, c.ai_delay);
        // Moves come every five think intervals while the piece is in play.
        int per_player = c.type == GAME_AI_VS_AI ? 2 : 1;
        EXPECT_NEAR(moves, per_player * 1000 / (5 * c.ai_delay), 2 * per_player) << c.factor;
        EXPECT_GE(thinks, per_player * 1000 / c.ai_delay - per_player);
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, SameSeedPlaysTheSameGame) {
    std::vector<uint8_t> first;
    for (int round = 0; round < 2; round++) {
        script.events.clear();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        prepare(GAME_SINGLE, 3, 0, 99);
        Score[0] = 0;
        // Some scripted play: moves and drops at fixed times until the board tops out.
        for (int k = 0; k < 200; k++) {
            const int move = k % 3 == 0 ? BUTTON_LEFT : (k % 3 == 1 ? BUTTON_RIGHT : BUTTON_A);
            at(700 * k + 100, move, true);
            at(700 * k + 150, move, false);
            at(700 * k + 300, BUTTON_DOWN, true);
            at(700 * k + 350, BUTTON_DOWN, false);
        }
        int time_left = 300;
        EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE, 4242), 0);
        std::vector<uint8_t> cells(grids[0].contents, grids[0].contents + 200);
        if (round == 0) {
            first = cells;
        } else {
            EXPECT_EQ(cells, first);
        }
        for (Grid& g : grids) release_grid(&g);
    }
}

namespace {
// The network peer as a script: what each receive does, and the results we sent it.
struct ScriptedPeer : PeerLink {
    std::function<bool(PeerEvents&)> on_receive = [](PeerEvents&) { return true; };
    std::vector<int> results;
    int receives = 0;
    void send_board(const Grid*) override {}
    void send_score(int) override {}
    void send_garbage() override {}
    void send_blank() override {}
    void send_pause() override {}
    void send_result(int r) override { results.push_back(r); }
    bool receive_all(PeerEvents& loop) override {
        ++receives;
        return on_receive(loop);
    }
};

AI_Player idle_ai = {"Idle",
                     "does nothing",
                     [](void*, const Grid*, play_piece*, play_piece*, int, int, int) { return 0; },
                     [](void*, const Grid*, play_piece*, play_piece*, int, int, int) {},
                     [](void* s, const Grid*) { return s; },
                     0,
                     nullptr,
                     nullptr};

// The computer's pace follows the game type of the game's set-up, whatever the global
// game type says meanwhile: computers playing each other go fast whatever their factor.
TEST_F(EventLoop, TheComputersPaceFollowsTheSetUpsGameType) {
    struct Case {
        int set_up_type, global_type, ai_delay;
    } cases[] = {{GAME_AI_VS_AI, GAME_SINGLE_VS_AI, AI_FAST_DELAY_MS},
                 {GAME_SINGLE_VS_AI, GAME_AI_VS_AI, 50}};
    for (const Case& c : cases) {
        prepare(c.global_type, 0, 0);
        AI_Player paced = idle_ai;
        paced.delay_factor = 50;
        AI_Player* ai[2] = {&paced, &paced};
        at(100, BUTTON_START, true);
        int time_left = 120;
        GameSetup game = setup(KIND_COMPUTER, KIND_COMPUTER, ai);
        game.type = c.set_up_type;
        game.time_left = &time_left;
        event_loop(game);
        EXPECT_EQ(State[1].ai_delay, c.ai_delay) << c.set_up_type;
        for (Grid& g : grids) release_grid(&g);
    }
}

// A death test's child exits through Panic, which destroys the fixture's style lists and
// test object while the styles and boards are still allocated; copies that are never
// destroyed keep them reachable for the leak checker.
piece_styles* volatile kept_pieces;
color_styles* volatile kept_colors;
sound_styles* volatile kept_sounds;
Grid* volatile kept_grids;
void keep_reachable(const piece_styles& p, const color_styles& c, const sound_styles& s,
                    const Grid* grids) {
    kept_pieces = new piece_styles(p);
    kept_colors = new color_styles(c);
    kept_sounds = new sound_styles(s);
    kept_grids = new Grid[2]{grids[0], grids[1]};
}
}  // namespace

TEST_F(EventLoop, ImpossibleSetUpsAreFatal) {
    auto handler = [](SDL_Event*) { return 0; };
    struct Case {
        int kind1, kind2;
        bool with_handle, with_peer;
        const char* message;
    } cases[] = {
        {KIND_PERSON, KIND_NONE, true, false, "Failed assertion \"!handle\""},
        {KIND_NONE, KIND_COMPUTER, true, false, "Failed assertion \"!handle\""},
        {KIND_COMPUTER, KIND_PERSON, true, false, "Failed assertion \"!handle\""},
        {KIND_NETWORK, KIND_PERSON, false, true, "Cannot have player 1 over the network!"},
        {KIND_PERSON, KIND_NETWORK, false, false, "Failed assertion \"sock\""},
        {KIND_NONE, KIND_NONE, false, false,
         "Failed assertion \"NUM_PLAYER >= 1 && NUM_PLAYER <= 2\""},
        // A connection with two simulated players would serve player 2 over the network.
        {KIND_PERSON, KIND_COMPUTER, false, true, "Failed assertion \"P == 0\""},
    };
    prepare(GAME_SINGLE_VS_AI, 1, 1);
    AI_Player* ai[2] = {&idle_ai, &idle_ai};
    for (const Case& c : cases) {
        ScriptedPeer peer;
        int time_left = 120;
        GameSetup game = setup(c.kind1, c.kind2, ai);
        game.peer = c.with_peer ? &peer : nullptr;
        game.time_left = &time_left;
        game.handle = c.with_handle ? +handler : nullptr;
        game.seed = 1;
        EXPECT_EXIT(
            (stdout_to_stderr(), keep_reachable(pieces, colors, sounds, grids), event_loop(game)),
            ::testing::ExitedWithCode(1), c.message)
            << c.kind1 << " " << c.kind2;
    }
}

TEST_F(EventLoop, NetworkGameEndsWhenBothResultsAreKnown) {
    auto run_net = [&](ScriptedPeer* peer, int time_left) {
        GameSetup game = setup(KIND_PERSON, KIND_NETWORK);
        game.peer = peer;
        game.time_left = &time_left;
        game.seed = 1;
        return event_loop(game);
    };
    // The peer finishes first with its result: ours follows from it and the clock.
    struct Case {
        int time_left, peer_result, ours;
    } cases[] = {
        {10, RESULT_LOST, RESULT_NEUTRAL}, {-5, RESULT_LOST, RESULT_NEUTRAL},
        {10, RESULT_WON, RESULT_NEUTRAL},  {10, RESULT_NEUTRAL, RESULT_NEUTRAL},
        {-5, RESULT_WON, RESULT_LOST},     {-5, RESULT_NEUTRAL, RESULT_LOST},
    };
    for (const Case& c : cases) {
        prepare(GAME_NETWORK, 1, 1);
        ScriptedPeer peer;
        uint32_t finish_at = FakeClock::now + 300;
        peer.on_receive = [&](PeerEvents& loop) {
            if (FakeClock::now >= finish_at) loop.result(c.peer_result);
            return true;
        };
        EXPECT_EQ(run_net(&peer, c.time_left), 0);
        EXPECT_EQ(adjust[0], c.ours) << c.time_left << " " << c.peer_result;
        EXPECT_EQ(peer.results, std::vector<int>{c.ours});
        EXPECT_EQ(State[0].done, 1);
        EXPECT_EQ(State[0].falling, 0);
        for (Grid& g : grids) release_grid(&g);
    }

    // Start gives up: the loss is sent once and the game waits for the peer's answer;
    // a later Start or win changes nothing the peer was told.
    prepare(GAME_NETWORK, 1, 1);
    ScriptedPeer peer;
    uint32_t answer_at = FakeClock::now + 2000;
    at(100, BUTTON_START, true);
    at(200, BUTTON_START, true);
    at(300, BUTTON_P1_WINS, false);
    peer.on_receive = [&](PeerEvents& loop) {
        if (FakeClock::now >= answer_at) loop.result(RESULT_WON);
        return true;
    };
    EXPECT_EQ(run_net(&peer, 120), 0);
    EXPECT_GE(FakeClock::now, answer_at);
    EXPECT_EQ(adjust[0], RESULT_LOST);
    EXPECT_EQ(adjust[1], RESULT_WON);
    EXPECT_EQ(peer.results, std::vector<int>{RESULT_LOST});
    for (Grid& g : grids) release_grid(&g);

    // A peer that has gone is logged once and ends the game at once, with no result.
    prepare(GAME_NETWORK, 1, 1);
    ScriptedPeer gone;
    gone.on_receive = [](PeerEvents&) { return false; };
    testing::internal::CaptureStdout();
    const uint32_t began = FakeClock::now;
    EXPECT_EQ(run_net(&gone, 120), LOOP_PEER_LEFT);
    EXPECT_LT(FakeClock::now - began, 100u);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("WARNING: Other player has left?"),
              std::string::npos);
    EXPECT_EQ(gone.receives, 1);
    EXPECT_EQ(adjust[0], RESULT_NONE);
    for (Grid& g : grids) release_grid(&g);

    // A flood of blanking attacks keeps us blanked for a bounded time only.
    prepare(GAME_NETWORK, 1, 1);
    ScriptedPeer flood;
    int32_t longest = 0;
    uint32_t flooded_at = FakeClock::now;
    flood.on_receive = [&, first = true](PeerEvents& loop) mutable {
        if (first)
            for (int i = 0; i < 100000; i++) loop.blank();
        first = false;
        longest = std::max(longest, State[0].blank_length);
        if (FakeClock::now > flooded_at + 1000) loop.result(RESULT_WON);
        return true;
    };
    run_net(&flood, 120);
    EXPECT_GE(longest, 30000);
    EXPECT_LE(longest, 31000);
    for (Grid& g : grids) release_grid(&g);

    // Both finished but a result is missing: fatal.
    prepare(GAME_NETWORK, 1, 1);
    ScriptedPeer broken;
    broken.on_receive = [](PeerEvents&) {
        State[0].done = State[0].opponent_done = 1;
        return true;
    };
    EXPECT_EXIT(
        (stdout_to_stderr(), keep_reachable(pieces, colors, sounds, grids), run_net(&broken, 120)),
        ::testing::ExitedWithCode(1),
        "Failed assertion \"adjust\\[0\\] != -1 && adjust\\[1\\] != -1\"");
}

// The pixels of a rectangle of the screen.
std::vector<Uint32> pixels_of(const SDL_Rect& r) {
    std::vector<Uint32> out;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++) out.push_back(pixel_at(screen, x, y));
    return out;
}

// A flood of the peer's messages changes the game message by message, but nothing is
// drawn while it is taken in: what it shows is drawn once, after the last of them.
TEST_F(EventLoop, APeersFloodIsDrawnOnceAfterTheMessagesOfItsPass) {
    prepare(GAME_NETWORK, 1, 1);
    ScriptedPeer peer;
    const SDL_Rect pause_box = layout.pause_box, ours = grids[0].board;
    std::vector<Uint32> box_before, box_inside, board_before, board_inside;
    int garbage_before = 0, garbage_inside = 0, passes = 0, y_at_flood = 0;
    bool stood_still = true;
    uint32_t flooded_at = 0;
    auto garbage_cells = [&] {
        return std::count(grids[0].contents, grids[0].contents + 200, CELL_GARBAGE);
    };
    peer.on_receive = [&](PeerEvents& loop) {
        ++passes;
        if (passes == 2) {
            box_before = pixels_of(pause_box);
            board_before = pixels_of(ours);
            garbage_before = garbage_cells();
            for (int i = 0; i < 3; i++) loop.garbage();
            for (int i = 0; i < 100001; i++) loop.pause();  // paused in the end
            box_inside = pixels_of(pause_box);
            board_inside = pixels_of(ours);
            garbage_inside = garbage_cells();
            flooded_at = FakeClock::now;
            y_at_flood = pos[0].y;
        } else if (passes > 2 && FakeClock::now < flooded_at + 500) {
            stood_still = stood_still && pos[0].y == y_at_flood;
        } else if (passes > 2) {
            loop.result(RESULT_WON);
        }
        return true;
    };
    GameSetup game = setup(KIND_PERSON, KIND_NETWORK);
    game.peer = &peer;
    int time_left = 120;
    game.time_left = &time_left;
    game.seed = 1;
    event_loop(game);
    EXPECT_GT(garbage_inside, garbage_before) << "garbage is added as it arrives";
    EXPECT_EQ(box_inside, box_before) << "the pause was drawn inside the receive";
    EXPECT_EQ(board_inside, board_before) << "the board was drawn inside the receive";
    EXPECT_TRUE(stood_still) << "an odd number of pauses leaves the game paused";
    EXPECT_NE(pixels_of(pause_box), box_before) << "the pause is shown after the pass";
    for (Grid& g : grids) release_grid(&g);
}

TEST_F(HeardGame, LandingAndWonBoardReachTheAudioDevice) {
    prepare(GAME_SINGLE, 0, 0);  // no garbage: the first landing wins the board
    ss[0] = style;
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0);
    EXPECT_EQ(adjust[0], RESULT_WON);
    EXPECT_EQ(heard_k, (std::vector<int>{SOUND_THUD, SOUND_LEVELUP}));
    expect_recorded({SOUND_THUD, SOUND_LEVELUP});
}

TEST_F(HeardGame, TimeRunningOutIsHeardAfterTheClock) {
    prepare(GAME_SINGLE, 1, 1);
    ss[0] = style;
    int time_left = 1;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), 0);
    EXPECT_EQ(adjust[0], RESULT_LOST);
    EXPECT_EQ(heard_k, (std::vector<int>{SOUND_CLOCK, SOUND_CLOCK, SOUND_LEVELDOWN}));
    expect_recorded({SOUND_CLOCK, SOUND_LEVELDOWN});
}

// Over the network the game ends when the peer's result comes; our own outcome sound,
// started when our board was won, must still be heard whole.
TEST_F(HeardGame, NetworkOutcomeIsNotCutWhenThePeersResultArrives) {
    prepare(GAME_NETWORK, 0, 0);  // no garbage: the first landing wins the board
    ss[0] = style;
    ScriptedPeer peer;
    peer.on_receive = [](PeerEvents& loop) {
        if (State[0].done) loop.result(RESULT_LOST);
        return true;
    };
    int time_left = 30;  // the clock ticks from the start
    GameSetup game = setup(KIND_PERSON, KIND_NETWORK);
    game.peer = &peer;
    game.time_left = &time_left;
    game.seed = 1;
    EXPECT_EQ(event_loop(game), 0);
    EXPECT_EQ(adjust[0], RESULT_WON);
    ASSERT_FALSE(heard_k.empty());
    EXPECT_EQ(heard_k.back(), SOUND_LEVELUP);
    expect_recorded({SOUND_LEVELUP});
}

namespace {

std::vector<SDL_Event> seen_by_filter;

// Records what the demonstration's filter receives; q ends the game as the menu does.
int record_until_q(SDL_Event* ev) {
    seen_by_filter.push_back(*ev);
    return ev->type == SDL_JOYBUTTONDOWN && ev->jbutton.button == BUTTON_QUIT;
}

}  // namespace

// The menu drives the demonstration: its filter gets the game menu's buttons, never the
// game's (Up would be rotate, A).
TEST_F(EventLoop, TheDemonstrationsFilterSeesTheMenusKeys) {
    prepare(GAME_DEMO, 10, 10);
    const SDL_Event keys[] = {key_press(SDLK_UP),
                              key_press(SDLK_DOWN),
                              key_press(SDLK_LEFT),
                              key_press(SDLK_RIGHT),
                              key_press(SDLK_RETURN),
                              key_press(SDLK_SPACE),
                              key_press(SDLK_RETURN, KMOD_LCTRL),
                              key_press(SDLK_q)};
    uint32_t t = FakeClock::now;
    for (const SDL_Event& k : keys) script.events.emplace(t += 10, k);
    seen_by_filter.clear();
    SDL_EnableKeyRepeat(5000, 300);
    AI_Player* ai[2] = {&idle_ai, nullptr};
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_COMPUTER, KIND_NONE, 1234, ai, record_until_q), -1);

    // The menu's slow keyboard repeat stays: one tap is one step through the menu.
    int delay = 0, interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 5000);
    EXPECT_EQ(interval, 300);

    const int buttons[] = {BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT,        BUTTON_RIGHT,
                           BUTTON_B,  BUTTON_B,    BUTTON_FULL_SCREEN, BUTTON_QUIT};
    ASSERT_EQ(seen_by_filter.size(), std::size(buttons));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_EQ(seen_by_filter[i].type, SDL_JOYBUTTONDOWN) << i;
        EXPECT_EQ(seen_by_filter[i].jbutton.button, buttons[i]) << i;
    }
}

// The demonstration gives a computer player every idle millisecond only while its search
// goes on; after that it naps until something is due. A recorded game keeps its slices.
TEST_F(EventLoop, TheDemonstrationNapsOnceTheSearchIsDone) {
    static int searching;
    static AI_Player searcher = idle_ai;
    searcher.searching = [](const void*) { return searching; };
    const struct {
        bool demonstration;
        int searching;
        bool naps;
    } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const auto& c : cases) {
        prepare(c.demonstration ? GAME_DEMO : GAME_SINGLE_VS_AI, 10, 10);
        searching = c.searching;
        int sleeps = 0;
        script.on_sleep = [&sleeps]() { sleeps++; };
        if (c.demonstration)
            script.events.emplace(FakeClock::now + 1000, key_press(SDLK_q));
        else
            at(1000, BUTTON_START, true);
        AI_Player* ai[2] = {&searcher, &searcher};
        int time_left = 300;
        if (c.demonstration)
            run(&time_left, 1, KIND_COMPUTER, KIND_NONE, 1234, ai, record_until_q);
        else
            run(&time_left, 1, KIND_PERSON, KIND_COMPUTER, 1234, ai);
        if (c.naps)
            EXPECT_LT(sleeps, 250) << "a second of the demonstration";
        else
            EXPECT_GT(sleeps, 600) << c.demonstration;
        for (Grid& g : grids) release_grid(&g);
    }
}

TEST_F(EventLoop, AGameSetsItsOwnKeyboardRepeat) {
    prepare(GAME_SINGLE, 0, 0);
    SDL_EnableKeyRepeat(5000, 300);
    Options.key_repeat = 8;
    at(10, BUTTON_START, true);  // Start abandons the game
    int time_left = 300;
    EXPECT_EQ(run(&time_left, 1, KIND_PERSON, KIND_NONE), -1);
    int delay = 0, interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 500 / 8);
    EXPECT_EQ(interval, 15);
}
