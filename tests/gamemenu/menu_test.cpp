// The game menu's groups, texts, layout, actions and its input filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "controls/controls_file.h"
#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "display/input.h"
#include "menu_fixture.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "support.h"

namespace {

// Each test starts from default options, no quit request, every style list on its first item and a
// menu freshly built over the suite's shared styles, so a test may change this global state as
// long as the fixture puts it back.
struct MenuTest : MenuStylesTest {
    void SetUp() override {
        set_default_options();
        set_quit_requested(false);
        ps.choice = cs.choice = ss.choice = 0;
        gametype = GAME_DEMO;
        // The menu shows _local_gametype as the chosen game type while gametype stays GAME_DEMO;
        // start_playing is cleared so a test sees only its own request to leave the menu.
        game_menu._local_gametype = GAME_SINGLE;
        game_menu.start_playing = 0;
        // Built after the choices and _local_gametype are set, because the rows and selections are
        // taken from them; a test that changes them must build again.
        build_game_menu(&ps, &cs, &ss);
    }
    // Tests write Options fields directly, so they are reset here as well as in SetUp.
    void TearDown() override { set_default_options(); }

    // Group indexes are the menu-group constants; row(r) reads main-menu label r, and a
    // list-opening row has the same index as its list, so row(ColorStyleMenu) is the colour row.
    radio& group(int i) { return game_menu.wrg.wr[i]; }
    std::string row(int r) { return group(MainMenu).label[r]; }
    // A style row as the main menu shows it: a desktop names the list it opens.
    static std::string style_row(const char* kind, const std::string& name) {
        // On a desktop the row is the kind followed by the name, "Colours: " plus the style's
        // name; otherwise it is the name alone.
        return Platform.labelled_style_rows ? kind + name : name;
    }
    // Chooses item `item` of group `g` with the joystick, as the player would.
    int choose(int g, int item) {
        // Focus and selection are set directly, then a pressed B button is sent, which the handler
        // takes as choosing; its result is returned, and the tests expect 1 for every real choice.
        game_menu.wrg.focus = g;
        group(g).selected = item;
        SDL_Event e = joy_button(BUTTON_B, true);
        return menu_handler(&e);
    }
    // An event as the demonstration's loop hands it over: translated the game menu's way.
    int press(const SDL_Event& e) {
        // translate_input rewrites the event in place, so the caller's const event is copied
        // first.
        SDL_Event copy = e;
        translate_input(&copy, InputContext::GameMenu);
        return menu_handler(&copy);
    }
};
TEST_F(MenuTest, StartsWithOnlyTheMainMenuShownAndPlaySelected) {
    ASSERT_EQ(game_menu.wrg.num_wr(), NUM_MENU_GROUPS);
    EXPECT_EQ(game_menu.wrg.focus, MainMenu);
    // Only MainMenu is visible at first; every list opens later.
    for (int i = 0; i < NUM_MENU_GROUPS; ++i) EXPECT_EQ(group(i).hidden, i != MainMenu) << i;
    EXPECT_EQ(group(MainMenu).selected, PlayRow);

    // Eight rows in this order, the three style rows, the game type, Special Options, Play!,
    // Replays and Quit; the fixture's GAME_SINGLE shows as "Solo Normal Game".
    const std::vector<std::string> rows = {style_row("Colours: ", cs.style[0]->name),
                                           style_row("Sounds: ", ss.style[0]->name),
                                           style_row("Pieces: ", ps.style[0]->name),
                                           "Solo Normal Game",
                                           "Special Options",
                                           "Play!",
                                           "Replays",
                                           "Quit"};
    EXPECT_EQ(group(MainMenu).label, rows);
    EXPECT_EQ(group(ColorStyleMenu).num_items(), cs.num_style);
    EXPECT_EQ(group(PieceStyleMenu).num_items(), ps.num_style);
    EXPECT_EQ(group(GameMenu).label[5], "Computer vs. Computer");
    // Every group, lists included, must have an action to call when chosen.
    for (int i = 0; i < NUM_MENU_GROUPS; ++i) EXPECT_TRUE(group(i).action) << i;
}

TEST_F(MenuTest, RowsShowTheRememberedChoicesAndGameType) {
    cs.choice = cs.num_style - 1;
    ps.choice = ps.num_style - 1;
    game_menu._local_gametype = GAME_TWO_PLAYERS;
    // Built again so the rows read the last items just chosen.
    build_game_menu(&ps, &cs, &ss);
    EXPECT_EQ(row(ColorStyleMenu), style_row("Colours: ", cs.style[cs.choice]->name));
    EXPECT_EQ(row(PieceStyleMenu), style_row("Pieces: ", ps.style[ps.choice]->name));
    EXPECT_EQ(row(GameMenu), "2 Players @ 1 Keyboard");
    EXPECT_EQ(group(ColorStyleMenu).selected, cs.choice);
    // The game-type list opens at the remembered type, so Return there keeps it; the
    // handheld's opens at its first item.
    EXPECT_EQ(group(GameMenu).selected, Platform.menu_remembers_game_type ? GAME_TWO_PLAYERS : 0);
    // Later visits open it at the game type just played, and a quit remembers none.
    game_menu._local_gametype = GAME_AI_VS_AI;
    // Re-selects in the game-type list from _local_gametype without a rebuild; GAME_QUIT is passed
    // over, leaving Computer vs. Computer selected.
    select_remembered_game_type();
    EXPECT_EQ(group(GameMenu).selected, Platform.menu_remembers_game_type ? GAME_AI_VS_AI : 0);
    game_menu._local_gametype = GAME_QUIT;
    select_remembered_game_type();
    EXPECT_EQ(group(GameMenu).selected, Platform.menu_remembers_game_type ? GAME_AI_VS_AI : 0);
}

TEST_F(MenuTest, MainMenuCentredInTheLeftThirdListsInTheRightThird) {
    // With third = SCREEN_W / 3, a main menu 100 pixels wide sits at x = (third - 100) / 2, and a
    // list 100 wide at 2 * third + (third - 100) / 2.
    const int third = SCREEN_W / 3;
    const radio& m = group(MainMenu);
    EXPECT_EQ(m.x, (third - m.area.w) / 2);
    EXPECT_EQ(m.y, (SCREEN_H - m.area.h) / 2);
    // Every group numbered below MainMenu is one shown in the right third.
    for (int i = 0; i < MainMenu; ++i) {
        const radio& g = group(i);
        EXPECT_EQ(g.x, 2 * third + (third - g.area.w) / 2) << i;
        EXPECT_EQ(g.y, (SCREEN_H - g.area.h) / 2) << i;
        // A list too wide for the right third fails these two checks even where its centring
        // formula holds.
        EXPECT_GE(g.x, 2 * third) << i;
        EXPECT_LE(g.x + g.area.w, SCREEN_W) << i;
    }
}

TEST_F(MenuTest, OptionItemsFollowTheOptions) {
    // Each item index is paired with its Options field and both labels it should show.
    const struct {
        int item;
        int32_t* option;
        const char* on;
        const char* off;
    } items[] = {
        {FlameItem, &Options.flame, "Background Flame: On", "Background Flame: Off"},
        {PowerPiecesItem, &Options.power_pieces, "Power Pieces: On", "Power Pieces: Off"},
        {DoubleDifficultyItem, &Options.double_difficulty, "Double Difficulty: On",
         "Double Difficulty: Off"},
        {LongSettleItem, &Options.long_settle, "Long Settle Delay: On", "Long Settle Delay: Off"},
        {UpwardRotationItem, &Options.upward_rotation, "Upward Rotation: On",
         "Upward Rotation: Off"},
    };
    for (const auto& it : items) {
        *it.option = 1;
        // Labels are read from Options only when OptionsMenu_setup runs, so it follows each
        // change.
        OptionsMenu_setup();
        EXPECT_EQ(group(OptionsMenu).label[it.item], it.on);
        *it.option = 7;  // anything non-zero is on
        OptionsMenu_setup();
        EXPECT_EQ(group(OptionsMenu).label[it.item], it.on);
        *it.option = 0;
        OptionsMenu_setup();
        EXPECT_EQ(group(OptionsMenu).label[it.item], it.off);
    }
    EXPECT_EQ(group(OptionsMenu).label[FullScreenItem], "Toggle Full Screen");
    // The factor shows as two digits, zero-padded: 8 gives "08"; the same text is kept in
    // key_repeat_label.
    Options.key_repeat = 8;
    OptionsMenu_setup();
    EXPECT_EQ(group(OptionsMenu).label[KeyRepeatItem], "Key Repeat: 08");
    EXPECT_STREQ(game_menu.key_repeat_label, "Key Repeat: 08");
}

// Each option item flips its own option and no other.
TEST_F(MenuTest, EachOptionItemFlipsItsOwnOption) {
    const struct {
        int item;
        int32_t* option;
    } items[] = {
        {FlameItem, &Options.flame},
        {PowerPiecesItem, &Options.power_pieces},
        {DoubleDifficultyItem, &Options.double_difficulty},
        {LongSettleItem, &Options.long_settle},
        {UpwardRotationItem, &Options.upward_rotation},
    };
    for (const auto& it : items) {
        // All five options start at 0, so a choice that flipped the wrong one shows up as a stray
        // 1.
        for (const auto& other : items) *other.option = 0;
        OptionsMenu_setup();
        choose(OptionsMenu, it.item);
        for (const auto& other : items)
            EXPECT_EQ(*other.option, other.item == it.item ? 1 : 0)
                << "item " << it.item << ", option of item " << other.item;
    }
}

// Only a desktop's server asks the home router to forward its port, so only its menu
// offers to stop the asking.
TEST_F(MenuTest, TheRouterPortItemIsTheDesktopsOnly) {
    // Starting at 1, the first choice must turn it off.
    Options.open_router_port = 1;
    OptionsMenu_setup();
    if (!Platform.asks_router) {
        // Here the options list stops just before RouterPortItem, so its size equals that index.
        EXPECT_EQ(group(OptionsMenu).label.size(), static_cast<size_t>(RouterPortItem));
        return;
    }
    EXPECT_EQ(group(OptionsMenu).label[RouterPortItem], "Open Router Port: On");
    // Choosing flips the option and relabels the item at once, without another setup call.
    choose(OptionsMenu, RouterPortItem);
    EXPECT_EQ(Options.open_router_port, 0);
    EXPECT_EQ(group(OptionsMenu).label[RouterPortItem], "Open Router Port: Off");
    choose(OptionsMenu, RouterPortItem);
    EXPECT_EQ(Options.open_router_port, 1);
}

// The Controls item opens the Controls screen, whose changes are saved in the player's
// controls file; the handheld's buttons are its own, and its menu has no such item.
TEST_F(MenuTest, TheControlsItemIsTheDesktopsAndSavesInTheControlsFile) {
    OptionsMenu_setup();
    // Without rebindable controls the options list also stops before RouterPortItem, holding
    // neither item.
    if (!Platform.rebindable_controls) {
        EXPECT_EQ(group(OptionsMenu).label.size(), static_cast<size_t>(RouterPortItem));
        return;
    }
    EXPECT_EQ(group(OptionsMenu).label[ControlsItem], "Controls");
    TempDir config;
    // The controls file lands under XDG_CONFIG_HOME; it points at the temporary directory, and the
    // old value, or its absence, is kept for restoring.
    const char* const was = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = was ? was : "";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    reset_input();
    // Player 1: Rotate is the third row; Space for it, then Escape back to the menu.
    script_input({key_press(SDLK_DOWN), key_press(SDLK_DOWN), key_press(SDLK_RETURN),
                  key_press(SDLK_SPACE), key_press(SDLK_ESCAPE)});
    // The Controls screen runs until the scripted Escape, then the choice returns 1.
    EXPECT_EQ(choose(OptionsMenu, ControlsItem), 1);
    stop_script();
    // The file is read before the defaults go back into use, so later tests do not inherit Space
    // for Rotate.
    const Bindings saved = read_bindings(config.file("obrix/controls").c_str());
    use_bindings(Bindings());
    if (was)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(saved.triggers(Action::P1Rotate, Trigger::Kind::Key),
              std::vector<Trigger>{key_trigger(SDLK_SPACE)});
}

// A flipped option returns 1 yet leaves start_playing at 0: the menu stays, and its label shows
// the new state.
TEST_F(MenuTest, FlippingAnOptionRestartsTheDemonstrationWithTheNewText) {
    Options.power_pieces = 0;
    OptionsMenu_setup();
    EXPECT_EQ(choose(OptionsMenu, PowerPiecesItem), 1);
    EXPECT_EQ(Options.power_pieces, 1);
    EXPECT_EQ(group(OptionsMenu).label[PowerPiecesItem], "Power Pieces: On");
    // 5 counts as on, so choosing Flame turns it to 0.
    Options.flame = 5;
    EXPECT_EQ(choose(OptionsMenu, FlameItem), 1);
    EXPECT_EQ(Options.flame, 0);
    EXPECT_EQ(group(OptionsMenu).label[FlameItem], "Background Flame: Off");
    EXPECT_EQ(game_menu.start_playing, 0);
}

TEST_F(MenuTest, KeyRepeatItemAsksForTheFactor) {
    // An empty answer keeps the factor on the desktop (the handheld takes it as 1), and
    // so does Escape.
    const bool handheld = !Platform.key_repeat_true_default;
    // The factor carries from case to case, so the Escape case expects the 12 left by the case
    // before; 40 is held at 32, while 0 and an overlong number give 1.
    const struct {
        const char* typed;
        int factor;
        const char* label;
        SDLKey end;
    } cases[] = {
        {"40", 32, "Key Repeat: 32", SDLK_RETURN},
        {"", handheld ? 1 : 32, handheld ? "Key Repeat: 01" : "Key Repeat: 32", SDLK_RETURN},
        {"0", 1, "Key Repeat: 01", SDLK_RETURN},
        {"12", 12, "Key Repeat: 12", SDLK_RETURN},
        {"5", 12, "Key Repeat: 12", SDLK_ESCAPE},
        // a desktop's prompt takes the digits only
        {"x7", handheld ? 1 : 7, handheld ? "Key Repeat: 01" : "Key Repeat: 07", SDLK_RETURN},
        {"99999999999", 1, "Key Repeat: 01", SDLK_RETURN}};
    for (const auto& c : cases) {
        if (handheld && c.end == SDLK_ESCAPE) continue;  // no Escape there
        reset_input();
        // typing() gives key presses for the text, and the ending key follows them.
        std::vector<SDL_Event> keys = typing(c.typed);
        keys.push_back(key_press(c.end));
        script_input(keys);
        EXPECT_EQ(choose(OptionsMenu, KeyRepeatItem), 1) << c.typed;
        stop_script();
        EXPECT_EQ(Options.key_repeat, c.factor) << c.typed;
        EXPECT_EQ(group(OptionsMenu).label[KeyRepeatItem], c.label) << c.typed;
    }
}

TEST_F(MenuTest, RowsOpenTheirListInPlaceOfTheOpenOne) {
    // A list row opens its list and gives it focus without leaving the menu.
    EXPECT_EQ(choose(MainMenu, ColorStyleMenu), 1);
    EXPECT_FALSE(group(ColorStyleMenu).hidden);
    EXPECT_EQ(game_menu.wrg.focus, ColorStyleMenu);
    EXPECT_EQ(game_menu.start_playing, 0);

    // Only one right-hand group is shown at a time, so Special Options hides the colour list.
    EXPECT_EQ(choose(MainMenu, SpecialOptionsRow), 1);
    EXPECT_TRUE(group(ColorStyleMenu).hidden);
    EXPECT_FALSE(group(OptionsMenu).hidden);
    EXPECT_EQ(game_menu.wrg.focus, OptionsMenu);
    // Left and right now alternate between the main menu and the options, and are
    // navigation only: the demonstration goes on.
    EXPECT_EQ(press(joy_button(BUTTON_LEFT, true)), 0);
    EXPECT_EQ(game_menu.wrg.focus, MainMenu);
    EXPECT_EQ(press(joy_button(BUTTON_LEFT, true)), 0);
    EXPECT_EQ(game_menu.wrg.focus, OptionsMenu);
    EXPECT_EQ(press(joy_button(BUTTON_RIGHT, true)), 0);
    EXPECT_EQ(game_menu.wrg.focus, MainMenu);
    // Up and Down move the selection within MainMenu, which has focus after the Right press.
    EXPECT_EQ(press(joy_button(BUTTON_UP, true)), 0);
    EXPECT_EQ(group(MainMenu).selected, SpecialOptionsRow - 1);
    EXPECT_EQ(press(joy_button(BUTTON_DOWN, true)), 0);
    EXPECT_EQ(group(MainMenu).selected, SpecialOptionsRow);
    for (int i = 0; i < MainMenu; ++i) EXPECT_EQ(group(i).hidden, i != OptionsMenu) << i;
}

TEST_F(MenuTest, StyleChoicesChangeTheStylesAndTheirRows) {
    // At least two styles are needed for a choice of item 1 or the last item to be a change.
    ASSERT_GE(cs.num_style, 2);
    ASSERT_GE(ps.num_style, 2);
    EXPECT_EQ(choose(ColorStyleMenu, 1), 1);
    EXPECT_EQ(cs.choice, 1);
    EXPECT_EQ(row(ColorStyleMenu), style_row("Colours: ", cs.style[1]->name));
    EXPECT_EQ(choose(PieceStyleMenu, ps.num_style - 1), 1);
    EXPECT_EQ(ps.choice, ps.num_style - 1);
    EXPECT_EQ(row(PieceStyleMenu), style_row("Pieces: ", ps.style[ps.num_style - 1]->name));
    EXPECT_EQ(choose(SoundStyleMenu, 0), 1);
    EXPECT_EQ(ss.choice, 0);
    // The main menu is measured and centred again for its new texts.
    const radio& m = group(MainMenu);
    // m is a reference, so it sees the area measured again after the network game type's longer
    // label, which must be wider than the rows before it.
    const int narrower = m.area.w;
    EXPECT_EQ(choose(GameMenu, GAME_NETWORK), 1);
    EXPECT_GT(m.area.w, narrower);
    EXPECT_EQ(m.x, (SCREEN_W / 3 - m.area.w) / 2);
    EXPECT_EQ(m.y, (SCREEN_H - m.area.h) / 2);
}

TEST_F(MenuTest, TheGameTypeIsTakenOnlyByPlay) {
    gametype = GAME_DEMO;
    // Choosing in the game-type list changes only _local_gametype and its row; gametype is copied
    // from it on Play.
    EXPECT_EQ(choose(GameMenu, GAME_AI_VS_AI), 1);
    EXPECT_EQ(row(GameMenu), "Computer vs. Computer");
    EXPECT_EQ(game_menu._local_gametype, GAME_AI_VS_AI);
    EXPECT_EQ(gametype, GAME_DEMO);
    EXPECT_EQ(game_menu.start_playing, 0);
    EXPECT_EQ(choose(MainMenu, PlayRow), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, GAME_AI_VS_AI);
}

TEST_F(MenuTest, PlayKeepsThePreviousGameTypeAndQuitEndsTheProgram) {
    game_menu._local_gametype = GAME_MARATHON;
    EXPECT_EQ(choose(MainMenu, PlayRow), 1);
    EXPECT_EQ(gametype, GAME_MARATHON);

    // Cleared so that Quit's own request is the one seen.
    game_menu.start_playing = 0;
    EXPECT_EQ(choose(MainMenu, QuitRow), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, GAME_QUIT);
}

TEST_F(MenuTest, ReplaysLeavesTheMenuForTheKeptGamesAndKeepsTheGameTypeToPlay) {
    game_menu._local_gametype = GAME_MARATHON;
    EXPECT_EQ(row(ReplaysRow), "Replays");
    // Replays leaves the menu with GAME_REPLAYS but keeps _local_gametype for the next Play.
    EXPECT_EQ(choose(MainMenu, ReplaysRow), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, GAME_REPLAYS);
    EXPECT_EQ(game_menu._local_gametype, GAME_MARATHON);
}

TEST_F(MenuTest, QuitsWithQSwitchesFullScreenWithControlReturnAndIgnoresOtherKeys) {
    EXPECT_EQ(press(key_press(SDLK_x)), 0);
    // A released Q returns 0: only presses act.
    EXPECT_EQ(press(key_event(SDLK_q, false)), 0);
    EXPECT_EQ(game_menu.start_playing, 0);
    // Ctrl+Return returns 1 for the full-screen switch, and the menu is not left.
    EXPECT_EQ(press(key_press(SDLK_RETURN, KMOD_LCTRL)), 1);
    EXPECT_EQ(game_menu.start_playing, 0);
    EXPECT_EQ(press(key_press(SDLK_q)), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, GAME_QUIT);
    // A quit also sets _local_gametype to GAME_QUIT, which select_remembered_game_type then passes
    // over.
    EXPECT_EQ(game_menu._local_gametype, GAME_QUIT);
}

TEST_F(MenuTest, HOrF1ShowsTheHelpAndANewDemonstration) {
    if (!Platform.desktop_keys) GTEST_SKIP() << "no help key on the handheld";
    for (SDLKey help : {SDLK_h, SDLK_F1}) {
        // The scripted x is read by the help screen, and script_finished confirms it was read
        // before press returned.
        script_input({key_press(SDLK_x)});  // any key leaves the help
        EXPECT_EQ(press(key_press(help)), 1) << help;
        EXPECT_TRUE(script_finished()) << help;
        stop_script();
        EXPECT_EQ(game_menu.start_playing, 0);
    }
}

TEST_F(MenuTest, ClosingTheWindowQuits) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // A window close is handled like Q: start_playing set and gametype GAME_QUIT.
    EXPECT_EQ(press(e), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, GAME_QUIT);
}

TEST_F(MenuTest, AMousePressOnPlayStartsTheGame) {
    const radio& m = group(MainMenu);
    // The main menu is drawn so the click lands where the rows are shown.
    draw_radio(&group(MainMenu), 1);
    SDL_Event e{};
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Uint16>(m.area.x + m.area.w / 2);
    // The middle of the Play! row: with item_h 20 and PlayRow 5, 5 * 20 + 10 = 110 pixels below
    // area.y.
    e.button.y = static_cast<Uint16>(m.area.y + PlayRow * m.item_h + m.item_h / 2);
    EXPECT_EQ(press(e), 1);
    EXPECT_EQ(game_menu.start_playing, 1);
    EXPECT_EQ(gametype, game_menu._local_gametype);
}

}  // namespace

namespace {

// A multiset keeps repeats, so each style's count of played sounds can be checked.
std::multiset<const sound_style*> preview;

TEST_F(MenuTest, ChoosingASoundStylePlaysItsSounds) {
    preview.clear();
    // The observer records the style of every sound played while the choice runs.
    set_sound_observer([](const sound_style* s, int, int) { preview.insert(s); });
    const int last = ss.num_style - 1;
    EXPECT_EQ(choose(SoundStyleMenu, last), 1);
    set_sound_observer(nullptr);
    EXPECT_EQ(ss.choice, last);
    EXPECT_EQ(row(SoundStyleMenu), style_row("Sounds: ", ss.style[last]->name));
    // Every effect but the clock's tick, of the newly chosen style.
    EXPECT_EQ(preview.count(ss.style[last]), static_cast<size_t>(NUM_SOUNDS - 1));
    EXPECT_EQ(preview.size(), static_cast<size_t>(NUM_SOUNDS - 1));
}

// On a desktop the sound-style row turns sound on or off for the next starts too.
TEST_F(MenuTest, TheSoundRowIsTheLastingSoundChoice) {
    sound_style bells, silence;
    bells.name = "Bells";
    silence.name = "No Sound";
    sound_styles two;
    // A two-style list of the test's own is swapped into game_menu._ss, and the installed one is
    // put back afterwards.
    two.style = {&bells, &silence};
    two.num_style = 2;
    sound_styles* const installed = game_menu._ss;
    game_menu._ss = &two;
    radio row;
    Options.sound_wanted = 1;
    row.selected = 1;
    // The action is called directly on a bare group holding only a selection; item 1, "No Sound",
    // turns sound_wanted off where sound is chosen in the menu.
    SoundStyleMenu_action(&row);
    EXPECT_EQ(Options.sound_wanted, Platform.sound_chosen_in_menu ? 0 : 1);
    row.selected = 0;
    SoundStyleMenu_action(&row);
    EXPECT_EQ(Options.sound_wanted, 1);
    game_menu._ss = installed;
    // The suite's installed list has one style, so choosing it must leave sound_wanted at 1.
    ASSERT_EQ(ss.num_style, 1) << "the suite's list is \"No Sound\" alone";
    Options.sound_wanted = 1;
    choose(SoundStyleMenu, 0);
    EXPECT_EQ(Options.sound_wanted, 1) << "a list of \"No Sound\" alone chooses nothing";
}

}  // namespace
