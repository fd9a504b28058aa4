/*
 * Holds the one table of actions, where each line ties an Action to its controls-file name, its
 * screen label, its group and one button code per InputContext for the waiting loops to read. The
 * lookups index that table by the Action's value. That works because the lines follow Action's
 * order, and the static_assert checks that the count matches. actions_of builds its per-group
 * lists once, on first call, from the same table. A context entry of kOff marks the action as not
 * live there; action_live reports this, and action_button turns it into NO_BUTTON.
 */
#include "controls/actions.h"

namespace {

// kOff: not live there; NO_BUTTON: live, but the loops read nothing from it.
constexpr int kOff = -2;

// A row of kActions; button is indexed by the InputContext's value, so its six entries must follow
// that enum's order.
struct ActionLine {
    Action action;
    const char* file_name;
    const char* label;
    ActionGroup group;
    // By InputContext: Game, Menu, GameMenu, Notice, TextEntry, Connecting.
    int button[kInputContextCount];
};

// One line per action, in Action's order.
// clang-format off
constexpr ActionLine kActions[] = {
    {Action::P1Left, "p1.left", "Player 1: Move Left", ActionGroup::Player1,
     {BUTTON_P1_LEFT, kOff, kOff, kOff, kOff, kOff}},
    {Action::P1Right, "p1.right", "Player 1: Move Right", ActionGroup::Player1,
     {BUTTON_P1_RIGHT, kOff, kOff, kOff, kOff, kOff}},
    {Action::P1Rotate, "p1.rotate", "Player 1: Rotate", ActionGroup::Player1,
     {BUTTON_P1_ROTATE, kOff, kOff, kOff, kOff, kOff}},
    {Action::P1Drop, "p1.drop", "Player 1: Drop", ActionGroup::Player1,
     {BUTTON_P1_DROP, kOff, kOff, kOff, kOff, kOff}},
    {Action::P2Left, "p2.left", "Player 2: Move Left", ActionGroup::Player2,
     {BUTTON_LEFT, kOff, kOff, kOff, kOff, kOff}},
    {Action::P2Right, "p2.right", "Player 2: Move Right", ActionGroup::Player2,
     {BUTTON_RIGHT, kOff, kOff, kOff, kOff, kOff}},
    {Action::P2Rotate, "p2.rotate", "Player 2: Rotate", ActionGroup::Player2,
     {BUTTON_A, kOff, kOff, kOff, kOff, kOff}},
    {Action::P2Drop, "p2.drop", "Player 2: Drop", ActionGroup::Player2,
     {BUTTON_DOWN, kOff, kOff, kOff, kOff, kOff}},
    {Action::Pause, "pause", "Pause", ActionGroup::Program,
     {BUTTON_PAUSE, kOff, kOff, kOff, kOff, kOff}},
    // Gives up the game, a notice's question (quit) and, from a pad, the wait for a peer.
    {Action::GiveUp, "give_up", "Give Up", ActionGroup::Program,
     {BUTTON_START, BUTTON_START, BUTTON_START, BUTTON_START, BUTTON_START, BUTTON_START}},
    {Action::Help, "help", "Help", ActionGroup::Program,
     {BUTTON_HELP, BUTTON_HELP, BUTTON_HELP, BUTTON_HELP, BUTTON_HELP, kOff}},
    // In a game and a notice the loop switches on B while Control is held; menus between
    // games leave it alone.
    {Action::FullScreen, "full_screen", "Full Screen", ActionGroup::Program,
     {BUTTON_B, NO_BUTTON, BUTTON_FULL_SCREEN, BUTTON_B, BUTTON_B, BUTTON_B}},
    {Action::MenuUp, "menu.up", "Menus: Up", ActionGroup::Menus,
     {kOff, BUTTON_UP, BUTTON_UP, BUTTON_UP, BUTTON_UP, BUTTON_UP}},
    {Action::MenuDown, "menu.down", "Menus: Down", ActionGroup::Menus,
     {kOff, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN}},
    {Action::MenuLeft, "menu.left", "Menus: Left", ActionGroup::Menus,
     {kOff, BUTTON_LEFT, BUTTON_LEFT, BUTTON_LEFT, BUTTON_LEFT, BUTTON_LEFT}},
    {Action::MenuRight, "menu.right", "Menus: Right", ActionGroup::Menus,
     {kOff, BUTTON_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT, BUTTON_RIGHT}},
    {Action::Choose, "menu.choose", "Menus: Choose", ActionGroup::Menus,
     {kOff, BUTTON_B, BUTTON_B, kOff, kOff, kOff}},
    {Action::Cancel, "menu.cancel", "Menus: Cancel", ActionGroup::Menus,
     {kOff, BUTTON_CANCEL, BUTTON_CANCEL, kOff, BUTTON_CANCEL, kOff}},
    {Action::GoOn, "menu.go_on", "Notices: Go On", ActionGroup::Menus,
     {kOff, kOff, kOff, BUTTON_A, kOff, BUTTON_A}},
    {Action::Quit, "menu.quit", "Quit", ActionGroup::Menus,
     {kOff, kOff, BUTTON_QUIT, kOff, kOff, BUTTON_QUIT}},
    {Action::EntryDelete, "entry.delete", "Typing: Delete", ActionGroup::TextEntry,
     {kOff, kOff, kOff, kOff, BUTTON_A, kOff}},
    {Action::EntryFinish, "entry.finish", "Typing: Finish", ActionGroup::TextEntry,
     {kOff, kOff, kOff, kOff, BUTTON_X, kOff}},
};
// clang-format on
static_assert(sizeof kActions / sizeof kActions[0] == kActionCount, "one line per action");

// Indexing by the enum's value finds the right line only while kActions lists every action in
// Action's order; the static_assert checks the count but not the order.
const ActionLine& line_of(Action action) { return kActions[static_cast<int>(action)]; }

}  // namespace

const char* group_label(ActionGroup group) {
    switch (group) {
        case ActionGroup::Player1: return "Player 1";
        case ActionGroup::Player2: return "Player 2";
        case ActionGroup::Program: return "Game";
        case ActionGroup::Menus: return "Menus and Notices";
        case ActionGroup::TextEntry: return "Typing";
    }
    // Reached only for a value outside the enumerators, since the switch names all five groups.
    return "";
}

const std::vector<Action>& actions_of(ActionGroup group) {
    // Built on the first call and kept for the process; each list follows kActions, so within a
    // group the actions keep Action's order.
    static const auto lists = [] {
        std::vector<std::vector<Action>> by_group(kActionGroupCount);
        for (const ActionLine& line : kActions)
            by_group[static_cast<int>(line.group)].push_back(line.action);
        return by_group;
    }();
    return lists[static_cast<int>(group)];
}

ActionGroup group_of(Action action) { return line_of(action).group; }

// Program, Menus and TextEntry actions give 0, which means any pad may make them.
int player_of(Action action) {
    switch (group_of(action)) {
        case ActionGroup::Player1: return 1;
        case ActionGroup::Player2: return 2;
        default: return 0;
    }
}

const char* action_file_name(Action action) { return line_of(action).file_name; }

// A linear search with exact comparison, so case matters; *action is left as it was when no line
// matches.
bool action_of_file_name(const std::string& name, Action* action) {
    for (const ActionLine& line : kActions) {
        if (name != line.file_name) continue;
        *action = line.action;
        return true;
    }
    return false;
}

const char* action_label(Action action) { return line_of(action).label; }

// Only kOff counts as not live, so NO_BUTTON entries are live: FullScreen in Menu is live, its
// keys are read, and it makes no code.
bool action_live(Action action, InputContext ctx) {
    return line_of(action).button[static_cast<int>(ctx)] != kOff;
}

// Folds kOff into NO_BUTTON, so callers cannot tell "not live" from "live without a code" here;
// for example, Choose in Game and FullScreen in Menu both give NO_BUTTON, while GoOn in Notice
// gives BUTTON_A.
int action_button(Action action, InputContext ctx) {
    const int button = line_of(action).button[static_cast<int>(ctx)];
    return button == kOff ? NO_BUTTON : button;
}
