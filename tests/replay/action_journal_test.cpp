// Journals of actions: a run recorded as the input layer handed it to the game plays back
// exactly without translating anything, so neither the keys nor the pads of the machine
// that plays it matter. Journals of raw keys, kept from older versions, still play.
#include <SDL/SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/bindings.h"
#include "core/clock.h"
#include "core/clock_tap.h"
#include "core/fastrand.h"
#include "core/options.h"
#include "display/display.h"
#include "display/input.h"
#include "journal/stream.h"
#include "menu/text_entry.h"
#include "platform/behaviour.h"
#include "platform/joystick.h"
#include "play/play.h"
#include "playback_fixture.h"
#include "replay/event_record.h"
#include "replay/recorder.h"
#include "replay/run.h"

namespace {

// ---- a person at the machine, on a fake clock -------------------------------------------

uint32_t now = 0;
std::multimap<uint32_t, SDL_Event> due;

void at(uint32_t after_ms, const SDL_Event& ev) { due.emplace(now + after_ms, ev); }

// How the person's hands make the four moves of player 1.
enum class Hands { keys_with_sdl_repeats, keys, pad };

void hold_left_or_right(Hands hands, bool left, uint32_t ms) {
    if (hands == Hands::pad) {
        at(0, pad_hat(0, left ? SDL_HAT_LEFT : SDL_HAT_RIGHT));
        at(ms, pad_hat(0, SDL_HAT_CENTERED));
        return;
    }
    const SDLKey key = left ? SDLK_a : SDLK_d;
    at(0, key_event(key, true));
    // SDL's own repeats of the key held last, which the game must not count.
    if (hands == Hands::keys_with_sdl_repeats)
        for (uint32_t t = 62; t < ms; t += 15) at(t, key_event(key, true));
    at(ms, key_event(key, false));
}

void tap_rotate(Hands hands) {
    at(0, hands == Hands::pad ? pad_press(0, 0, true) : key_event(SDLK_w, true));
    at(40, hands == Hands::pad ? pad_press(0, 0, false) : key_event(SDLK_w, false));
}

void tap_drop(Hands hands) {
    at(0, hands == Hands::pad ? pad_hat(0, SDL_HAT_DOWN) : key_event(SDLK_s, true));
    at(40, hands == Hands::pad ? pad_hat(0, SDL_HAT_CENTERED) : key_event(SDLK_s, false));
}

void tap_key(SDLKey key, uint32_t after_ms = 0) {
    at(after_ms, key_event(key, true));
    at(after_ms + 30, key_event(key, false));
}

SDL_Event window_left() {
    SDL_Event ev{};
    ev.active.type = SDL_ACTIVEEVENT;
    ev.active.gain = 0;
    ev.active.state = SDL_APPINPUTFOCUS;
    return ev;
}

// The person's script: while a piece can be steered, one move after another (slide left,
// rotate, slide right, drop); at given times of the run a pause, the window left (which
// pauses too), the help screen closed by a click; each notice answered, going on once.
struct Person {
    Hands hands = Hands::keys;
    uint32_t start = 0, next_move = 0, hands_off_until = 0;
    int step = 0;
    size_t next_press = 0;
    int notices = 0;
    bool notice_waiting = false;
    bool closed = false;
};
Person person_at_machine;

struct TimedPress {
    uint32_t at_ms;
    std::function<void()> press;
    uint32_t hands_off_ms;
};
std::vector<TimedPress> timed_presses() {
    std::vector<TimedPress> presses = {
        {2000, [] { tap_key(SDLK_p); }, 0},
        {3500, [] { tap_key(SDLK_p); }, 300},
    };
    // A window to leave and the help screen (F1) are the desktop's.
    if (!Platform.desktop_keys) return presses;
    presses.push_back({5000, [] { at(0, window_left()); }, 0});
    presses.push_back({6500, [] { tap_key(SDLK_p); }, 300});
    presses.push_back({8000,
                       [] {
                           tap_key(SDLK_F1);
                           at(1200, mouse_press(200, 150));
                       },
                       1500});
    return presses;
}

// A run that never ends is closed, so a test fails instead of hanging.
constexpr uint32_t kLongestRunMs = 30 * 60 * 1000;

void person_acts() {
    Person& me = person_at_machine;
    if (now - me.start > kLongestRunMs && !me.closed) {
        me.closed = true;
        at(0, quit_event());
        return;
    }
    if (me.notice_waiting) {
        me.notice_waiting = false;
        tap_key(me.notices == 1 ? SDLK_SPACE : SDLK_ESCAPE, 400);
        return;
    }
    const std::vector<TimedPress> presses = timed_presses();
    if (me.next_press < presses.size() && now - me.start >= presses[me.next_press].at_ms) {
        const TimedPress& p = presses[me.next_press++];
        p.press();
        me.hands_off_until = now + p.hands_off_ms;
        return;
    }
    const PlayState& s = State[0];
    if (!s.falling || !s.controllable || s.done) return;
    if (static_cast<int32_t>(now - me.next_move) < 0 ||
        static_cast<int32_t>(now - me.hands_off_until) < 0)
        return;
    switch (me.step++ % 4) {
        case 0: hold_left_or_right(me.hands, true, 320); break;
        case 1: tap_rotate(me.hands); break;
        case 2: hold_left_or_right(me.hands, false, 200); break;
        case 3: tap_drop(me.hands); break;
    }
    me.next_move = now + 450;
}

// Every sleep: time passes, the person acts with the recording's tap off (their timing
// is no part of the run), and what has come due reaches SDL's queue.
void sleep_acting(uint32_t ms) {
    now += ms;
    ClockTap* recording = current_clock_tap();
    set_clock_tap(nullptr);
    person_acts();
    set_clock_tap(recording);
    while (!due.empty() && due.begin()->first <= now) {
        SDL_PushEvent(&due.begin()->second);
        due.erase(due.begin());
    }
}

void drain_sdl_queue() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
}

// ---- the session: a solo set until the second notice, then a name typed ----------------

class ActionJournals : public PlaybackWorldTest {
protected:
    void SetUp() override {
        set_default_options();
        Options.flame = 0;
        Options.sound_wanted = 0;
        read_joysticks_as_gamepads(true);
    }
    void TearDown() override {
        read_joysticks_as_gamepads(joysticks_are_gamepads());
        set_default_options();
        reset_clock_hooks();
        reset_input_source();
        set_quit_requested(false);
    }

    RunSetup run_of(person* ada) {
        RunSetup run;
        run.game_type = GAME_SINGLE;
        run.people[0] = ada;
        run.ps = &pieces;
        run.cs = &colors;
        run.ss = &sounds;
        run.grids = grids;
        return run;
    }

    // The driver run, then a text entry; gives what was typed. Recorded, the person types
    // once the entry waits; played back, the journal does.
    std::string session(bool person_types) {
        person ada{"Ada", 2};
        gametype = GAME_SINGLE;
        Score[0] = Score[1] = 0;
        run_driver(run_of(&ada));
        if (person_types) {
            // Typed while the entry waits: "Zoëx", a Backspace, "y", Return.
            uint32_t t = 500;
            for (const SDL_Event& key : typing(std::u16string(u"Zo\u00ebx"))) at(t += 90, key);
            at(t += 90, key_press(SDLK_BACKSPACE));
            at(t += 90, key_press(SDLK_y, KMOD_NONE, 'y'));
            at(t += 90, key_press(SDLK_RETURN));
        }
        return ask_string(screen, 320, 240, 0).value_or("(cancelled)");
    }

    // Records the session played by hands of the given kind.
    Journal record(Hands hands, std::string* typed) {
        now = 500000;
        due.clear();
        drain_sdl_queue();
        set_quit_requested(false);
        person_at_machine = Person{};
        person_at_machine.hands = hands;
        person_at_machine.start = now;
        set_clock_hooks({[] { return now; }, sleep_acting,
                         [] { return static_cast<long>(1700000000 + now / 1000); }});
        set_notice_observer([](const char*, int) {
            ++person_at_machine.notices;
            person_at_machine.notice_waiting = true;
        });
        SeedRandom(4242);
        person ada{"Ada", 2};
        start_recording(header_for(run_of(&ada)));
        testing::internal::CaptureStdout();
        *typed = session(true);
        testing::internal::GetCapturedStdout();
        Journal j = finish_recording();
        EXPECT_FALSE(person_at_machine.closed) << "the run did not come to its end";
        set_notice_observer(nullptr);
        reset_clock_hooks();
        return j;
    }

    PlaybackReport replay(const Journal& j, std::string* typed) {
        drain_sdl_queue();
        RestoreRandom(j.header.random_state);
        testing::internal::CaptureStdout();
        PlaybackReport r =
            play_back_session(j, PlaybackMode::verify, [&] { *typed = session(false); });
        testing::internal::GetCapturedStdout();
        return r;
    }
};

// The journal's events.
std::vector<InputRecord> events_of(const Journal& j) {
    std::vector<InputRecord> events;
    StreamReader r(j.stream);
    InputRecord e;
    for (bool got; r.poll(&e, &got);)
        if (got) events.push_back(e);
    return events;
}

int count_of(const std::vector<InputRecord>& events, bool (*is)(const InputRecord&)) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), is));
}

std::vector<uint32_t> clock_reads(const Journal& j) {
    std::vector<uint32_t> reads;
    StreamReader r(j.stream);
    for (uint32_t t; r.clock(&t);) reads.push_back(t);
    return reads;
}

TEST_F(ActionJournals, HeldKeysPausesHelpAndATypedNameReplayExactly) {
    std::string typed;
    const Journal j = record(Hands::keys_with_sdl_repeats, &typed);
    // The handheld's entry takes its buttons' characters, which are ASCII.
    EXPECT_EQ(typed, !Platform.letters_of_any_script ? "Zoy" : "Zo\u00eby");
    ASSERT_EQ(j.header.input, JournalInput::actions);
    ASSERT_EQ(j.games.size(), 2u) << "two boards, then the player quits";
    // Buttons, a held key's own repeats among them; keys only as the characters they
    // typed, never which key it was.
    const std::vector<InputRecord> events = events_of(j);
    EXPECT_GT(count_of(events, [](const InputRecord& e) { return e.type == SDL_JOYBUTTONDOWN; }),
              40);
    EXPECT_GT(count_of(events,
                       [](const InputRecord& e) {
                           return e.type == SDL_JOYBUTTONDOWN && e.b == BUTTON_P1_LEFT &&
                                  is_key_repeat(action_event_of(e));
                       }),
              2);
    EXPECT_EQ(count_of(events,
                       [](const InputRecord& e) {
                           return (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                                  (e.a != 0 || e.b != 0);
                       }),
              0);
    if (Platform.pause_when_window_left) {
        EXPECT_EQ(count_of(events, [](const InputRecord& e) { return e.type == SDL_ACTIVEEVENT; }),
                  1)
            << "the window left";
        EXPECT_EQ(
            count_of(events, [](const InputRecord& e) { return e.type == SDL_MOUSEBUTTONDOWN; }), 1)
            << "the help closed";
    }

    std::string replayed;
    const PlaybackReport r = replay(j, &replayed);
    EXPECT_TRUE(r.ran_as_recorded);
    EXPECT_EQ(r.first_difference, 0);
    EXPECT_EQ(r.games, j.games);
    EXPECT_EQ(replayed, typed);

    // Through a file and back, as a kept replay is played.
    Journal read;
    std::string why;
    const std::vector<uint8_t> bytes = encode_journal(j);
    ASSERT_TRUE(parse_journal(bytes.data(), bytes.size(), &read, &why)) << why;
    EXPECT_EQ(read.header.input, JournalInput::actions);
    EXPECT_EQ(replay(read, &replayed).games, j.games);
}

// The same moves made on the keyboard and on a gamepad make the same run, to every read of
// the clock: a journal holds what the player did, not what they pressed. (Outside a game
// the two still differ: a key that means nothing there stays a key, a pad's direction is
// a direction.) And a playback reads none of the machine's own input: a keyboard that
// gives up at every poll, and joysticks read as another machine reads them, change
// nothing.
TEST_F(ActionJournals, AJournalHoldsTheActionsWhateverKeysOrButtonsMadeThem) {
    std::string typed_keys, typed_pad;
    const Journal keys = record(Hands::keys, &typed_keys);
    const Journal pad = record(Hands::pad, &typed_pad);
    ASSERT_EQ(keys.games.size(), 2u);
    EXPECT_EQ(pad.games, keys.games);
    EXPECT_TRUE(clock_reads(pad) == clock_reads(keys)) << "the runs took other turns";
    EXPECT_EQ(typed_pad, typed_keys);

    set_input_source({[](SDL_Event* ev) {
                          *ev = key_press(SDLK_ESCAPE);
                          return 1;
                      },
                      [] { return true; }});
    read_joysticks_as_gamepads(false);
    std::string replayed;
    const PlaybackReport r = replay(pad, &replayed);
    EXPECT_TRUE(r.ran_as_recorded);
    EXPECT_EQ(r.games, pad.games);
    EXPECT_EQ(replayed, typed_pad);
}

// A journal of raw keys with one key's events given as another's: what it would hold had
// the player pressed that key for the same thing. Each kind of record is its own sequence,
// so the stream is rebuilt kind by kind.
Journal with_key_moved(Journal j, SDLKey from, SDLKey to) {
    StreamReader r(j.stream);
    StreamWriter w;
    uint32_t t, run_value = 0;
    uint64_t run = 0;
    while (r.clock(&t)) {
        if (run && t != run_value) w.clock_run(run_value, run), run = 0;
        run_value = t;
        ++run;
    }
    if (run) w.clock_run(run_value, run);
    for (int64_t s; r.wall(&s);) w.wall(s);
    InputRecord e;
    for (bool got; r.poll(&e, &got);) {
        if (got && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.a == from) e.a = to;
        w.poll(got ? &e : nullptr);
    }
    for (bool answer; r.pending(&answer);) w.pending(answer);
    EXPECT_TRUE(r.finished()) << "a kind of record this copy leaves out";
    j.stream = w.finish();
    return j;
}

// Journals of raw keys, kept from older versions (today's golden games among them, as
// recorded before journals held actions), play through the keys as those versions read
// them; a change there fails these. They depend on what each key meant: the solo set with
// its rotations pressed on Space instead of Up (as on a machine where Space rotates) is
// another set of games.
TEST_F(ActionJournals, JournalsOfRawKeysStillPlayThroughTheKeysTheyWereRecordedWith) {
    const std::string legacy = std::string(OBRIX_GOLDEN_DIR) + "/legacy";
    const std::vector<std::string> kept = journal_files(legacy + "/raw-keys");
    ASSERT_GE(kept.size(), 14u);
    // A player of this machine who moved rotate to F2: no kept journal heeds it.
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P2Rotate, key_trigger(SDLK_F2)), "");
    use_bindings(mine);
    for (const std::string& path : kept) {
        SCOPED_TRACE(path);
        // Played as people play on a desktop (F1, p): the handheld reads its own buttons.
        if (!Platform.desktop_keys && path.find("-flame.journal") != std::string::npos) continue;
        const Journal j = load(path);
        EXPECT_EQ(j.header.input, JournalInput::raw_keys);
        ASSERT_EQ(playback_refusal(j, world()), "");
        const PlaybackReport r = quietly(j);
        EXPECT_TRUE(r.ran_as_recorded);
        EXPECT_EQ(r.games, j.games);
    }
    const Journal single = load(legacy + "/raw-keys/single.journal");
    EXPECT_EQ(quietly(with_key_moved(single, SDLK_DOWN, SDLK_DOWN)).first_difference, 0)
        << "the copy itself changes nothing";
    EXPECT_NE(quietly(with_key_moved(single, SDLK_UP, SDLK_SPACE)).first_difference, 0);
    use_bindings(Bindings());
}

}  // namespace
