// The identity chooser, new players and the network role, driven by synthetic input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/bindings.h"
#include "display/display.h"
#include "choosers/identity_chooser.h"
#include "display/input.h"
#include "choosers/network_choice.h"
#include "support.h"
#include "platform/behaviour.h"

namespace {

const SDL_Event RETURN = key_press(SDLK_RETURN);
const SDL_Event SPACE = key_press(SDLK_SPACE);
const SDL_Event UP = key_press(SDLK_UP);
const SDL_Event DOWN = key_press(SDLK_DOWN);

std::vector<SDL_Event> operator+(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<SDL_Event> keys(std::initializer_list<SDL_Event> list) { return list; }

const std::string HEADER =
    "# Velmora Tumblor Identity File\n#\n# Format:\n"
    "#[level] [name] (no space before level, one space after)\n";

class Choosers : public testing::Test {
protected:
    // Fonts load from the data directory, before a test moves into its own directory.
    static void SetUpTestSuite() { init_test_display(32); }
    void SetUp() override {
        reset_input();
        list_.p = {{"Ann", 3}, {"Blue Fox", 4}, {"Cy", 7}};
        testing::internal::CaptureStdout();  // the identity file's progress lines
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        stop_script();
        set_quit_requested(false);
    }
    int choose(const std::vector<SDL_Event>& events, int taken = -1, int player = 1) {
        script_input(events);
        int result = who_are_you(screen, &list_, taken, player);
        EXPECT_TRUE(script_finished());
        stop_script();
        return result;
    }
    InTempDir game_dir_;
    identity_list list_;
};

// The line before each game names the keys as bound now: the defaults, then a player's own.
TEST_F(Choosers, TheHintNamesTheKeysAsBound) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "the handheld names its own buttons";
    const std::string program =
        "'p' = Pause  'Escape' = Quit  'Ctrl+Return' = Full Screen  "
        "'F1' = Help";
    EXPECT_EQ(chooser_hint(1), (std::vector<std::string>{
                                   "Left = 'a'  Rotate = 'w'  Right = 'd'  Drop = 's'  (alone: "
                                   "'Left', 'Up', 'Right', 'Down' too)",
                                   program}));
    EXPECT_EQ(chooser_hint(2),
              (std::vector<std::string>{
                  "Left = 'Left'  Rotate = 'Up'  Right = 'Right'  Drop = 'Down'", program}));
    Bindings mine;
    ASSERT_EQ(mine.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    ASSERT_EQ(mine.bind(Action::Pause, key_trigger(SDLK_F5)), "");
    use_bindings(mine);
    const std::vector<std::string> rebound = chooser_hint(1);
    use_bindings(Bindings());
    EXPECT_EQ(rebound[0].rfind("Left = 'a'  Rotate = 'Space'  Right", 0), 0u) << rebound[0];
    EXPECT_EQ(rebound[1].rfind("'F5' = Pause", 0), 0u) << rebound[1];
}

TEST_F(Choosers, LabelsMarkTheTakenIdentityAndEndWithNewPlayerAndCancel) {
    radio_group wrg = identity_group(screen, list_, 1);
    const radio& wr = wrg.wr[0];
    EXPECT_EQ(wr.label,
              (std::vector<std::string>{"Ann (Level 3)", "Blue Fox (already taken!)",
                                        "Cy (Level 7)", "-- New Player --", "-- Cancel --"}));
    EXPECT_EQ(wr.x, (SCREEN_W - wr.area.w) / 2);
    EXPECT_EQ(wr.y, (SCREEN_H - wr.area.h) / 2);
    EXPECT_EQ(wr.action, nullptr);
}

TEST_F(Choosers, PickingCancellingAndTheTakenIdentity) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int taken, expected;
    } cases[] = {
        {"first", {RETURN}, -1, 0},
        {"third", {DOWN, DOWN, SPACE}, -1, 2},
        {"cancel is the last item", {UP, RETURN}, -1, -1},
        {"taken cannot be confirmed", {DOWN, RETURN, RETURN, UP, RETURN}, 1, 0},
        {"window closed", {DOWN, quit_event()}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose(c.events, c.taken, 2), c.expected) << c.name;
        set_quit_requested(false);
    }
}

TEST_F(Choosers, MousePressChoosesTheItemUnderIt) {
    radio_group wrg = identity_group(screen, list_, -1);
    const radio& wr = wrg.wr[0];
    EXPECT_EQ(choose({mouse_press(wr.x + 10, wr.y + 2 * wr.item_h + 10)}), 2);
    // The bottom edge is the last item: Cancel.
    EXPECT_EQ(choose({mouse_press(wr.x + 10, wr.y + wr.area.h)}), -1);
}

TEST_F(Choosers, NewPlayerJoinsTheListAndTheFile) {
    // New Player, a name, a level; on a desktop the new player plays at once, the handheld
    // shows the list again from the top.
    std::vector<SDL_Event> events = keys({DOWN, DOWN, DOWN, RETURN}) + typing("Dee Dee") +
                                    keys({RETURN}) + typing("42") + keys({RETURN});
    if (!Platform.new_player_plays_at_once) events = events + keys({UP, UP, UP, RETURN});
    EXPECT_EQ(choose(events), 3);
    ASSERT_EQ(list_.num_person(), 4);
    EXPECT_EQ(list_.p[3].name, "Dee Dee");
    EXPECT_EQ(list_.p[3].level, 10);
    EXPECT_EQ(read_text_file("Obrix.Players"), HEADER + "3 Ann\n4 Blue Fox\n7 Cy\n10 Dee Dee\n");
}

TEST_F(Choosers, TheSecondPlayersChooserOpensOnAFreeName) {
    if (!Platform.second_player_on_free_name)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    // Player 1 took Ann: Return at once takes the next name.
    EXPECT_EQ(choose({RETURN}, 0, 2), 1);
    EXPECT_EQ(choose({RETURN}, 2, 2), 0);
    // With the only name taken, the chooser opens on "-- New Player --".
    list_.p = {{"Ann", 3}};
    EXPECT_EQ(identity_group(screen, list_, 0).wr[0].selected, 1);
}

TEST_F(Choosers, ANewNameMustBeNewAndFitTheScreen) {
    if (!Platform.new_names_checked || !Platform.typed_names_fit)
        GTEST_SKIP() << "the handheld keeps the original screens and rules";
    // "Ann" is refused with a message; the next name is taken.
    script_input(typing("Ann") + keys({RETURN}) + typing("Dee") + keys({RETURN}) + typing("5") +
                 keys({RETURN}));
    new_player(screen, &list_);
    EXPECT_TRUE(script_finished());
    stop_script();
    ASSERT_EQ(list_.num_person(), 4);
    EXPECT_EQ(list_.p[3].name, "Dee");

    // Typing past the room right of the centre is not taken.
    script_input(typing(std::string(60, 'M')) + keys({RETURN}) + typing("5") + keys({RETURN}));
    new_player(screen, &list_);
    stop_script();
    ASSERT_EQ(list_.num_person(), 5);
    int w = 0;
    TTF_SizeUTF8(font, list_.p[4].name.c_str(), &w, nullptr);
    EXPECT_LT(list_.p[4].name.size(), 60u);
    EXPECT_LE(SCREEN_W / 2 + w, SCREEN_W - WRAP_MARGIN);
}

// Names typed in their own letters reach the file as UTF-8, byte for byte, and come back
// when the game starts again.
TEST_F(Choosers, NamesInTheirOwnLettersSurviveARestart) {
    if (!Platform.letters_of_any_script) GTEST_SKIP() << "the handheld types its buttons' codes";
    const struct {
        std::u16string typed;
        std::string utf8;
    } names[] = {{u"Zo\u00EB \u00DCnal", "Zo\xC3\xAB \xC3\x9Cnal"},
                 {u"\u0141ukasz", "\xC5\x81ukasz"},
                 {u"\u5C0F\u660E", "\xE5\xB0\x8F\xE6\x98\x8E"}};
    identity_list list;
    for (const auto& n : names) {
        script_input(typing(n.typed) + keys({RETURN}) + typing("5") + keys({RETURN}));
        new_player(screen, &list);
        stop_script();
    }
    EXPECT_EQ(read_text_file("Obrix.Players"), HEADER + "5 " + names[0].utf8 + "\n5 " +
                                                   names[1].utf8 + "\n5 " + names[2].utf8 + "\n");
    const identity_list again = load_identity_file();
    ASSERT_EQ(again.num_person(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again.p[i].name, names[i].utf8);
        EXPECT_EQ(again.p[i].level, 5);
    }
}

TEST_F(Choosers, StartingLevelIsClampedToTwoToTen) {
    struct Case {
        const char* answer;
        int level;
    } cases[] = {{"", 2},
                 {"1", 2},
                 {"2", 2},
                 {"7", 7},
                 {"10", 10},
                 {"42", 10},
                 // a desktop's prompt takes the digits only
                 {"-3", Platform.digits_only_numbers ? 3 : 2},
                 {"x5", Platform.digits_only_numbers ? 5 : 2}};
    for (const Case& c : cases) {
        identity_list list;
        script_input(typing("Eve") + keys({RETURN}) + typing(c.answer) + keys({RETURN}));
        new_player(screen, &list);
        stop_script();
        ASSERT_EQ(list.num_person(), 1) << c.answer;
        EXPECT_EQ(list.p[0].level, c.level) << c.answer;
    }
}

TEST_F(Choosers, EmptyNameOrWindowCloseAddsNobody) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
    } cases[] = {
        {"empty name", {RETURN}},
        {"deleted name",
         typing("Al") + keys({key_press(SDLK_BACKSPACE), key_press(SDLK_BACKSPACE), RETURN})},
        {"closed at the name", typing("Al") + keys({quit_event()})},
        {"closed at the level", typing("Al") + keys({RETURN}) + typing("5") + keys({quit_event()})},
    };
    for (const Case& c : cases) {
        script_input(c.events);
        new_player(screen, &list_);
        stop_script();
        set_quit_requested(false);
        EXPECT_EQ(list_.num_person(), 3) << c.name;
        EXPECT_FALSE(std::filesystem::exists("Obrix.Players")) << c.name;
    }
    // Closing the window inside the dialogue also leaves the chooser.
    EXPECT_EQ(choose(keys({UP, UP, RETURN}) + typing("Al") + keys({quit_event()})), -1);
    EXPECT_TRUE(quit_requested());
}

TEST_F(Choosers, NetworkRoleAndServerName) {
    const NetworkRole server{false, std::nullopt};
    script_input(keys({RETURN}) + typing("host.example") + keys({RETURN}));
    EXPECT_EQ(network_choice(screen), (NetworkRole{false, "host.example"}));
    stop_script();
    // The chooser remembers its selection: the client item is still selected.
    script_input(keys({DOWN, RETURN}));
    EXPECT_EQ(network_choice(screen), server);
    stop_script();
    script_input(keys({RETURN}));
    EXPECT_EQ(network_choice(screen), server);
    stop_script();
    if (!Platform.network_chooser_cancel_item) return;  // the rest is the desktop's Cancel
    // Escape at the server's name goes back to the chooser; Escape there cancels, as its
    // Cancel item does.
    script_input(keys({UP, RETURN}) + typing("h") + keys({key_press(SDLK_ESCAPE), DOWN, RETURN}));
    EXPECT_EQ(network_choice(screen), server);
    EXPECT_TRUE(script_finished());
    stop_script();
    const NetworkRole cancelled{true, std::nullopt};
    // Then the chooser opens on its remembered Cancel item.
    for (const SDL_Event& cancel : {key_press(SDLK_ESCAPE), RETURN}) {
        script_input(keys({cancel}));
        EXPECT_EQ(network_choice(screen), cancelled);
        EXPECT_TRUE(script_finished());
        stop_script();
    }
}

// Escape in a chooser does what its Cancel item does; F1 shows the help and the chooser
// goes on.
TEST_F(Choosers, EscapeCancelsAndHelpReturnsToTheChooser) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "the handheld has no Escape or F1 in its choosers";
    const SDL_Event ESCAPE = key_press(SDLK_ESCAPE), F1 = key_press(SDLK_F1);
    EXPECT_EQ(choose({DOWN, ESCAPE}), -1);
    EXPECT_EQ(choose({F1, SPACE, DOWN, RETURN}), 1);
    // Escape at the new player's starting level makes nobody.
    EXPECT_EQ(choose(keys({UP, UP, RETURN}) + typing("Dee") + keys({RETURN, ESCAPE, ESCAPE})), -1);
    EXPECT_EQ(list_.num_person(), 3);
}

}  // namespace
