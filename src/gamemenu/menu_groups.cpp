// Building the six groups of the game menu, their texts and their places on the screen.
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "gamemenu/gamemenu.h"
#include "core/options.h"
#include "platform/behaviour.h"
#include "display/color_style.h"

// This is the menu state the menu's files share. build_game_menu fills it, and the item actions
// and updateMenu change it.
GameMenuState game_menu;

namespace {

// An item's index is the value GameMenu_action stores as `_local_gametype`, so this order must
// follow the game-type numbers. NUM_GAME_TYPES must equal the count.
const char* const game_type_text[] = {
    "Solo Normal Game",       "Solo Scoring Marathon",  "Solo vs. Computer",
    "2 Players @ 1 Keyboard", "2 Players, Use Network", "Computer vs. Computer",
};
// This also bounds the remembered game type in select_remembered_game_type.
constexpr int NUM_GAME_TYPES = 6;

// Names are taken in list order, so item i of a group is style i, the index the actions store as
// `choice`.
template <class Styles>
std::vector<std::string> style_names(const Styles* styles) {
    std::vector<std::string> names;
    for (const auto* style : styles->style) names.push_back(style->name);
    return names;
}

// Item `i` of a group, or an empty text when the group has no such item.
std::string item_text(const radio& wr, int i) {
    // Callers pass a selection or a remembered game type that may lie outside the group, which
    // then shows as an empty label.
    return i >= 0 && i < wr.num_items() ? wr.label[i] : std::string();
}

std::string on_off(const char* what, int value) {
    // For example, on_off("Power Pieces", 1) gives "Power Pieces: On".
    return std::string(what) + (value ? ": On" : ": Off");
}

// The main menu's row for a style list: on a desktop it says which list it opens.
std::string main_row(int row, const std::string& item) {
    static const char* const kind[] = {"Colours: ", "Sounds: ", "Pieces: "};
    if (!Platform.labelled_style_rows || row < ColorStyleMenu || row > PieceStyleMenu) return item;
    // This relies on the three style rows being consecutive in this order: SoundStyleMenu maps to
    // "Sounds: " followed by the item.
    return kind[row - ColorStyleMenu] + item;
}

// MainMenu sits centred in the left third of the screen, the other groups in the right
// third; the demonstration board fills the middle.
void place_group(radio* wr, bool left_third) {
    const int third = screen->w / 3;
    // For example, a 960-wide screen gives a third of 320, and a group 200 wide gets an offset of
    // 60. It lands at x 60 on the left or at x 700 on the right.
    const int x_in_third = (third - wr->area.w) / 2;
    wr->x = left_third ? x_in_third : 2 * third + x_in_third;
    // A 600-high screen and a group 300 high give y 150.
    wr->y = (screen->h - wr->area.h) / 2;
}

}  // namespace

// Labels are rebuilt from the current Options, which is why OptionsMenu_action calls this after
// every choice so each item shows its new value.
void OptionsMenu_setup() {
    std::vector<std::string>& label = game_menu.wrg.wr[OptionsMenu].label;
    // The desktop's items end the list, in the enumeration's order.
    const int items = Platform.rebindable_controls ? NUM_OPTION_ITEMS
                      : Platform.asks_router       ? ControlsItem
                                                   : RouterPortItem;
    // Assigning resets the list to exactly `items` empty labels, and the same Platform flags guard
    // the two optional labels below.
    label.assign(items, std::string());
    label[FullScreenItem] = "Toggle Full Screen";
    label[FlameItem] = on_off("Background Flame", Options.flame);
    label[PowerPiecesItem] = on_off("Power Pieces", Options.power_pieces);
    label[DoubleDifficultyItem] = on_off("Double Difficulty", Options.double_difficulty);
    label[LongSettleItem] = on_off("Long Settle Delay", Options.long_settle);
    label[UpwardRotationItem] = on_off("Upward Rotation", Options.upward_rotation);
    // The text is kept in `game_menu` and padded to two digits, so a factor of 5 reads "Key
    // Repeat: 05".
    std::snprintf(game_menu.key_repeat_label, sizeof game_menu.key_repeat_label, "Key Repeat: %.2d",
                  static_cast<int>(Options.key_repeat));
    label[KeyRepeatItem] = game_menu.key_repeat_label;
    if (Platform.asks_router)
        label[RouterPortItem] = on_off("Open Router Port", Options.open_router_port);
    if (Platform.rebindable_controls) label[ControlsItem] = "Controls";
}

void select_remembered_game_type() {
    // The handheld's list always opens at its first item.
    const int remembered = game_menu._local_gametype;
    // The range check keeps the index inside the game list.
    if (!Platform.menu_remembers_game_type || remembered < 0 || remembered >= NUM_GAME_TYPES)
        return;
    game_menu.wrg.wr[GameMenu].selected = remembered;
}

// Row is a group index and col is the item chosen in it. Rows past SpecialOptionsRow name no
// choice and are ignored.
void updateMenu(int row, int col) {
    radio& main_menu = game_menu.wrg.wr[MainMenu];
    if (row < 0 || row > SpecialOptionsRow) return;  // only these rows name a choice
    main_menu.label[row] = main_row(row, item_text(game_menu.wrg.wr[row], col));
    // The main list is cleared, set up again and re-placed so that it stays centred when a label
    // changes width.
    clear_radio(&main_menu);
    setup_radio(&main_menu);
    // place_group reads the group's area, so it runs after setup_radio, as it also does in
    // build_game_menu.
    place_group(&main_menu, true);
}

void build_game_menu(piece_styles* ps, color_styles* cs, sound_styles* ss) {
    game_menu._ps = ps;
    game_menu._cs = cs;
    game_menu._ss = ss;
    // Any earlier groups are dropped; choose_gametype calls this only while the group list is
    // empty.
    game_menu.wrg = radio_group{};
    game_menu.wrg.wr.resize(NUM_MENU_GROUPS);

    radio& colours = game_menu.wrg.wr[ColorStyleMenu];
    colours.label = style_names(cs);
    // Each style group opens at the style currently chosen.
    colours.selected = cs->choice;
    colours.action = ColorStyleMenu_action;

    radio& sounds = game_menu.wrg.wr[SoundStyleMenu];
    sounds.label = style_names(ss);
    sounds.selected = ss->choice;
    sounds.action = SoundStyleMenu_action;

    radio& pieces = game_menu.wrg.wr[PieceStyleMenu];
    pieces.label = style_names(ps);
    pieces.selected = ps->choice;
    pieces.action = PieceStyleMenu_action;

    radio& games = game_menu.wrg.wr[GameMenu];
    games.label.assign(game_type_text, game_type_text + NUM_GAME_TYPES);
    games.action = GameMenu_action;
    // This runs after the labels are set and reads `_local_gametype`.
    select_remembered_game_type();

    OptionsMenu_setup();
    game_menu.wrg.wr[OptionsMenu].action = OptionsMenu_action;

    radio& main_menu = game_menu.wrg.wr[MainMenu];
    // The first five rows line up with the groups of the same index, because MainMenu_action opens
    // group `row`.
    main_menu.label = {main_row(ColorStyleMenu, item_text(colours, colours.selected)),
                       main_row(SoundStyleMenu, item_text(sounds, sounds.selected)),
                       main_row(PieceStyleMenu, item_text(pieces, pieces.selected)),
                       item_text(games, game_menu._local_gametype),
                       "Special Options",
                       "Play!",
                       "Replays",
                       "Quit"};
    // The main list opens on its Play row.
    main_menu.selected = PlayRow;
    main_menu.action = MainMenu_action;

    for (int i = 0; i < NUM_MENU_GROUPS; ++i) {
        radio& wr = game_menu.wrg.wr[i];
        setup_radio(&wr);
        place_group(&wr, i == MainMenu);
        // Only the main list shows at first; open_submenu reveals one other group at a time.
        wr.hidden = i != MainMenu;
    }
    game_menu.wrg.focus = MainMenu;
}
