/*
 * These tests check the default Bindings against a hand-written table of the button code each key
 * made in each input context. They also cover binding and refusing triggers, how prompts name
 * keys, how trigger names parse back, and how actions map to file names and labels. known_code
 * reads the expected code from kKnownKeys, honouring whether Control must be held or released and
 * dropping desktop-only entries in a handheld build. Each test builds its own Bindings. Tests that
 * install bindings with use_bindings put the defaults back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/bindings.h"
#include "platform/handheld.h"
#include "support.h"

namespace {

// The contexts the exhaustive sweeps walk; a context left out of this list is not checked by them.
constexpr InputContext kContexts[] = {InputContext::Game,      InputContext::Menu,
                                      InputContext::GameMenu,  InputContext::Notice,
                                      InputContext::TextEntry, InputContext::Connecting};

// Whether a key counts with Control held, released, or either way.
enum class Ctrl { Any, Held, Released };
// One expected mapping: in context ctx, key makes button, subject to control. In a handheld build,
// desktop_only entries count as absent, so that key is expected to make nothing there.
struct KeyCode {
    InputContext ctx;
    SDLKey key;
    Ctrl control;
    int button;
    bool desktop_only;
};

// Every key the game has read, written out by hand from the game as players know it.
constexpr KeyCode kKnownKeys[] = {
    {InputContext::Game, SDLK_LEFT, Ctrl::Any, BUTTON_LEFT, false},
    {InputContext::Game, SDLK_RIGHT, Ctrl::Any, BUTTON_RIGHT, false},
    {InputContext::Game, SDLK_DOWN, Ctrl::Any, BUTTON_DOWN, false},
    {InputContext::Game, SDLK_UP, Ctrl::Any, BUTTON_A, false},
    {InputContext::Game, SDLK_a, Ctrl::Any, BUTTON_P1_LEFT, false},
    {InputContext::Game, SDLK_d, Ctrl::Any, BUTTON_P1_RIGHT, false},
    {InputContext::Game, SDLK_s, Ctrl::Any, BUTTON_P1_DROP, false},
    {InputContext::Game, SDLK_w, Ctrl::Any, BUTTON_P1_ROTATE, false},
    {InputContext::Game, SDLK_p, Ctrl::Any, BUTTON_PAUSE, false},
    {InputContext::Game, SDLK_ESCAPE, Ctrl::Any, BUTTON_START, false},
    {InputContext::Game, SDLK_RETURN, Ctrl::Held, BUTTON_B, false},
    {InputContext::Game, SDLK_F1, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::Menu, SDLK_UP, Ctrl::Any, BUTTON_UP, false},
    {InputContext::Menu, SDLK_DOWN, Ctrl::Any, BUTTON_DOWN, false},
    {InputContext::Menu, SDLK_LEFT, Ctrl::Any, BUTTON_LEFT, false},
    {InputContext::Menu, SDLK_RIGHT, Ctrl::Any, BUTTON_RIGHT, false},
    {InputContext::Menu, SDLK_RETURN, Ctrl::Released, BUTTON_B, false},
    {InputContext::Menu, SDLK_SPACE, Ctrl::Any, BUTTON_B, false},
    {InputContext::Menu, SDLK_ESCAPE, Ctrl::Any, BUTTON_CANCEL, false},
    {InputContext::Menu, SDLK_F1, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::GameMenu, SDLK_RETURN, Ctrl::Held, BUTTON_FULL_SCREEN, false},
    {InputContext::GameMenu, SDLK_q, Ctrl::Any, BUTTON_QUIT, false},
    {InputContext::GameMenu, SDLK_h, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::GameMenu, SDLK_UP, Ctrl::Any, BUTTON_UP, false},
    {InputContext::GameMenu, SDLK_DOWN, Ctrl::Any, BUTTON_DOWN, false},
    {InputContext::GameMenu, SDLK_LEFT, Ctrl::Any, BUTTON_LEFT, false},
    {InputContext::GameMenu, SDLK_RIGHT, Ctrl::Any, BUTTON_RIGHT, false},
    {InputContext::GameMenu, SDLK_RETURN, Ctrl::Released, BUTTON_B, false},
    {InputContext::GameMenu, SDLK_SPACE, Ctrl::Any, BUTTON_B, false},
    {InputContext::GameMenu, SDLK_ESCAPE, Ctrl::Any, BUTTON_CANCEL, false},
    {InputContext::GameMenu, SDLK_F1, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::Notice, SDLK_RETURN, Ctrl::Held, BUTTON_B, false},
    {InputContext::Notice, SDLK_RETURN, Ctrl::Released, BUTTON_A, false},
    {InputContext::Notice, SDLK_SPACE, Ctrl::Any, BUTTON_A, false},
    {InputContext::Notice, SDLK_ESCAPE, Ctrl::Any, BUTTON_START, false},
    {InputContext::Notice, SDLK_F1, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::TextEntry, SDLK_BACKSPACE, Ctrl::Any, BUTTON_A, false},
    {InputContext::TextEntry, SDLK_RETURN, Ctrl::Any, BUTTON_X, false},
    {InputContext::TextEntry, SDLK_KP_ENTER, Ctrl::Any, BUTTON_X, false},
    {InputContext::TextEntry, SDLK_ESCAPE, Ctrl::Any, BUTTON_CANCEL, true},
    {InputContext::TextEntry, SDLK_F1, Ctrl::Any, BUTTON_HELP, true},
    {InputContext::Connecting, SDLK_q, Ctrl::Any, BUTTON_QUIT, false},
    {InputContext::Connecting, SDLK_ESCAPE, Ctrl::Any, BUTTON_QUIT, true},
};

// The first entry matching context, key and Control state wins. Any key with no entry gives
// NO_BUTTON, so the sweep also proves that no unlisted key makes a code.
int known_code(InputContext ctx, SDLKey key, bool control) {
    for (const KeyCode& k : kKnownKeys) {
        // Desktop-only entries are skipped in a handheld build. F1 in Game, for example, is then
        // expected to give NO_BUTTON.
        if (k.ctx != ctx || k.key != key || (k.desktop_only && handheld_build())) continue;
        // Worked case: Notice with Return and control false skips the Held entry and matches the
        // Released one, giving BUTTON_A. With control true it matches the Held entry, giving
        // BUTTON_B.
        if ((k.control == Ctrl::Held && !control) || (k.control == Ctrl::Released && control))
            continue;
        return k.button;
    }
    return NO_BUTTON;
}

}  // namespace

// Every key, with Control and without, in every context: the defaults make exactly the
// codes the game has always read, and no key makes one it did not.
TEST(DefaultBindings, EveryKeyMakesTheCodeItAlwaysMade) {
    // Every key from SDLK_FIRST up to SDLK_LAST, each with and without Control, in each listed
    // context, is compared with the table.
    const Bindings defaults;
    for (InputContext ctx : kContexts)
        for (int key = SDLK_FIRST; key < SDLK_LAST; ++key)
            for (bool control : {false, true})
                EXPECT_EQ(defaults.key_button(ctx, static_cast<SDLKey>(key), control),
                          known_code(ctx, static_cast<SDLKey>(key), control))
                    << "context " << static_cast<int>(ctx) << " key " << key << " control "
                    << control;
}

// Game context is checked per pad, with pad 0 against the first column and pad 1 against the
// second. Every other context uses one column for both pads.
TEST(DefaultBindings, EveryPadInputMakesTheCodeItAlwaysMade) {
    // By pad input: player 1's pad in a game, player 2's, menus, elsewhere (where the pad
    // is the handheld's buttons).
    struct PadCodes {
        PadInput input;
        int first, second, menu, elsewhere;
    } table[] = {
        {PAD_LEFT, BUTTON_P1_LEFT, BUTTON_LEFT, BUTTON_LEFT, BUTTON_LEFT},
        {PAD_RIGHT, BUTTON_P1_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT},
        {PAD_UP, BUTTON_P1_ROTATE, BUTTON_A, BUTTON_UP, BUTTON_UP},
        {PAD_DOWN, BUTTON_P1_DROP, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN},
        {PAD_SOUTH, BUTTON_P1_ROTATE, BUTTON_A, BUTTON_B, BUTTON_A},
        {PAD_EAST, BUTTON_B, BUTTON_B, BUTTON_B, BUTTON_B},
        {PAD_START, BUTTON_START, BUTTON_START, BUTTON_START, BUTTON_START},
    };
    const Bindings defaults;
    for (const PadCodes& c : table) {
        for (int pad : {0, 1}) {
            EXPECT_EQ(defaults.pad_button(InputContext::Game, pad, c.input),
                      pad == 0 ? c.first : c.second)
                << "pad " << pad << " input " << c.input;
            for (InputContext ctx : kContexts) {
                if (ctx == InputContext::Game) continue;
                // Menu and GameMenu share the menu column. Notice, TextEntry and Connecting use
                // the elsewhere column, where PAD_SOUTH gives BUTTON_A instead of the menus'
                // BUTTON_B.
                const bool menu = ctx == InputContext::Menu || ctx == InputContext::GameMenu;
                EXPECT_EQ(defaults.pad_button(ctx, pad, c.input), menu ? c.menu : c.elsewhere)
                    << "pad " << pad << " input " << c.input << " context "
                    << static_cast<int>(ctx);
            }
        }
    }
}

// Binding a key replaces only the action's keys; its pad triggers stay default, as the is_default
// checks per trigger kind show.
TEST(Bindings, ABoundKeyReplacesTheActionsKeysWhereverTheyWereRead) {
    Bindings b;
    EXPECT_EQ(b.bind(Action::P1Rotate, key_trigger(SDLK_SPACE)), "");
    EXPECT_EQ(b.key_button(InputContext::Game, SDLK_SPACE, false), BUTTON_P1_ROTATE);
    // The old default key w is no longer bound to the rotation.
    EXPECT_EQ(b.key_button(InputContext::Game, SDLK_w, false), NO_BUTTON);
    // Space goes on choosing in menus: the rotation is read in games only.
    EXPECT_EQ(b.key_button(InputContext::Menu, SDLK_SPACE, false), BUTTON_B);
    // The pad's buttons for it stay.
    EXPECT_EQ(b.pad_button(InputContext::Game, 0, PAD_SOUTH), BUTTON_P1_ROTATE);
    EXPECT_FALSE(b.is_default(Action::P1Rotate, Trigger::Kind::Key));
    EXPECT_TRUE(b.is_default(Action::P1Rotate, Trigger::Kind::Pad));

    // Quit is read in both GameMenu and Connecting. The new key works in both, and the old q stops
    // working in Connecting.
    EXPECT_EQ(b.bind(Action::Quit, key_trigger(SDLK_x)), "");
    EXPECT_EQ(b.key_button(InputContext::GameMenu, SDLK_x, false), BUTTON_QUIT);
    EXPECT_EQ(b.key_button(InputContext::Connecting, SDLK_x, false), BUTTON_QUIT);
    EXPECT_EQ(b.key_button(InputContext::Connecting, SDLK_q, false), NO_BUTTON);

    // reset_all restores every default: w rotates again and Space makes nothing in a game.
    b.reset_all();
    EXPECT_EQ(b.key_button(InputContext::Game, SDLK_w, false), BUTTON_P1_ROTATE);
    EXPECT_EQ(b.key_button(InputContext::Game, SDLK_SPACE, false), NO_BUTTON);
}

// bind returns an empty string on success and otherwise the reason for refusing. A trigger
// conflicts only with actions read in the same context, and the two pads are checked separately.
TEST(Bindings, AKeyTakenInTheSameContextIsRefusedWithAWordWhy) {
    struct Case {
        Action action;
        Trigger trigger;
        const char* why;
    } cases[] = {
        {Action::P1Rotate, key_trigger(SDLK_s), "already used by Player 1: Drop"},
        {Action::P1Rotate, key_trigger(SDLK_UP), "already used by Player 2: Rotate"},
        {Action::Pause, key_trigger(SDLK_ESCAPE), "already used by Give Up"},
        {Action::Choose, key_trigger(SDLK_q), "already used by Quit"},
        {Action::P1Rotate, pad_trigger(PAD_EAST), "already used by Full Screen"},
        // Player 2's pad is another pad.
        {Action::P2Rotate, pad_trigger(PAD_LEFT), "already used by Player 2: Move Left"},
        // Keys that type would be lost where a name is typed.
        {Action::EntryFinish, key_trigger(SDLK_x), "it types names"},
        {Action::Help, key_trigger(SDLK_SPACE), "it types names"},
        {Action::P1Rotate, key_trigger(SDLK_LCTRL), "not a key the game can use"},
        // Menus and games are read apart; player 1's pad and player 2's too.
        {Action::P1Rotate, key_trigger(SDLK_RETURN), ""},
        {Action::P1Rotate, pad_trigger(PAD_LEFT), "already used by Player 1: Move Left"},
        {Action::P1Drop, pad_trigger(PAD_UP), "already used by Player 1: Rotate"},
        {Action::Pause, pad_trigger(PAD_UP), "already used by Player 1: Rotate"},
        {Action::EntryFinish, key_trigger(SDLK_F2), ""},
    };
    for (const Case& c : cases) {
        Bindings b;
        EXPECT_EQ(b.bind(c.action, c.trigger), c.why) << trigger_name(c.trigger);
        // When a bind is refused, the action keeps its default trigger of that kind. Cases that
        // succeed, with an empty reason, skip this check.
        if (c.why[0]) {
            EXPECT_TRUE(b.is_default(c.action, c.trigger.kind));
        }
    }
}

// keys_text reads the bindings installed by use_bindings, so the defaults are installed first.
// They are restored at the end so later tests see them too.
TEST(Bindings, PromptsNameTheKeysInUse) {
    use_bindings(Bindings());
    EXPECT_EQ(keys_text(Action::GiveUp, InputContext::Notice), "'Escape'");
    EXPECT_EQ(keys_text(Action::GoOn, InputContext::Notice), "'Return' or 'Space'");
    Bindings b;
    // bind_all sets all of an action's keys of one kind at once. keys_text lists them in the given
    // order, joining the last pair with " or " and the others with ", ".
    ASSERT_EQ(b.bind_all(Action::GoOn, Trigger::Kind::Key,
                         {key_trigger(SDLK_g), key_trigger(SDLK_RETURN), key_trigger(SDLK_F5)}),
              "");
    ASSERT_EQ(b.bind(Action::GiveUp, key_trigger(SDLK_END)), "");
    use_bindings(b);
    EXPECT_EQ(keys_text(Action::GoOn, InputContext::Notice), "'g', 'Return' or 'F5'");
    EXPECT_EQ(keys_text(Action::GiveUp, InputContext::Notice), "'End'");
    use_bindings(Bindings());
}

// Every key that has a name, with and without Control, must parse back from its trigger name to an
// equal trigger. Keys with an empty name are skipped.
TEST(Triggers, NamesReadBackWhateverTheirCase) {
    for (int key = SDLK_FIRST; key < SDLK_LAST; ++key) {
        const std::string name = key_name(static_cast<SDLKey>(key));
        if (name.empty()) continue;
        for (bool control : {false, true}) {
            const Trigger t = key_trigger(static_cast<SDLKey>(key), control);
            Trigger back;
            ASSERT_TRUE(trigger_of_name(trigger_name(t), &back)) << trigger_name(t);
            EXPECT_TRUE(back == t) << trigger_name(t);
        }
    }
    Trigger t;
    // Parsing ignores case, as "ctrl+return", "KEYPAD ENTER" and "W" show.
    ASSERT_TRUE(trigger_of_name("ctrl+return", &t));
    EXPECT_TRUE(t == key_trigger(SDLK_RETURN, true));
    ASSERT_TRUE(trigger_of_name("KEYPAD ENTER", &t));
    EXPECT_TRUE(t == key_trigger(SDLK_KP_ENTER));
    ASSERT_TRUE(trigger_of_name("W", &t));
    EXPECT_TRUE(t == key_trigger(SDLK_w));
    ASSERT_TRUE(trigger_of_name("pad south", &t));
    EXPECT_TRUE(t == pad_trigger(PAD_SOUTH));
    // The empty string, a lone modifier, unknown names, a bare "Pad", Control with a pad input,
    // and a control character are all refused.
    for (const char* nothing : {"", "Ctrl+", "Spacebar", "F99", "Pad", "Ctrl+Pad South", "\x01"})
        EXPECT_FALSE(trigger_of_name(nothing, &t)) << nothing;
}

// Each action's file name must parse back to the same action, and each must have a non-empty
// label.
TEST(Actions, EachHasOneFileNameAndALabel) {
    for (int a = 0; a < kActionCount; ++a) {
        const Action action = static_cast<Action>(a);
        Action back;
        ASSERT_TRUE(action_of_file_name(action_file_name(action), &back));
        EXPECT_EQ(back, action);
        EXPECT_NE(std::string(action_label(action)), "");
    }
    EXPECT_EQ(std::string(action_file_name(Action::P1Rotate)), "p1.rotate");
    EXPECT_EQ(std::string(action_label(Action::P1Drop)), "Player 1: Drop");
    size_t listed = 0;
    for (int g = 0; g < kActionGroupCount; ++g)
        listed += actions_of(static_cast<ActionGroup>(g)).size();
    // The sizes of all action groups must add up to the number of actions.
    EXPECT_EQ(listed, static_cast<size_t>(kActionCount));
}

// The README lists the names a player can write in the controls file.
TEST(Actions, ReadmeNamesEachForTheControlsFile) {
    const std::string readme = prose_of(OBRIX_README);
    // An empty text stops the test once, showing the path, instead of failing once for every
    // action.
    ASSERT_FALSE(readme.empty()) << OBRIX_README;
    for (int a = 0; a < kActionCount; ++a) {
        const std::string name = action_file_name(static_cast<Action>(a));
        // Each file name must appear in the README wrapped in backticks.
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name;
    }
}
