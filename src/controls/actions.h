// What a player can ask of the game, named once: each action has the name the controls
// file knows it by, the label the screens show, and the button code (controls/buttons.h)
// it makes where the program waits. The waiting loops read those codes; keys and pad
// buttons reach them only through the actions they are bound to (controls/bindings.h).
#pragma once
#include <string>
#include <vector>

#include "controls/buttons.h"

// What the program is waiting for. GameMenu is the game menu over its demonstration;
// Connecting is the wait for a network peer.
enum class InputContext { Game, Menu, GameMenu, Notice, TextEntry, Connecting };
constexpr int kInputContextCount = 6;

// clang-format off
enum class Action {
    // A game's players: in a game of one person, both players' actions move that person.
    P1Left, P1Right, P1Rotate, P1Drop,
    P2Left, P2Right, P2Rotate, P2Drop,
    // The program.
    Pause, GiveUp, Help, FullScreen,
    // Menus, choosers, notices and prompts.
    MenuUp, MenuDown, MenuLeft, MenuRight, Choose, Cancel, GoOn, Quit,
    // Typing a name or a number.
    EntryDelete, EntryFinish,
};
// clang-format on
constexpr int kActionCount = static_cast<int>(Action::EntryFinish) + 1;

enum class ActionGroup { Player1, Player2, Program, Menus, TextEntry };
constexpr int kActionGroupCount = 5;

// A group's title on screens ("Player 1", "Menus and Prompts").
const char* group_label(ActionGroup group);
// The group's actions, in the order screens list them.
const std::vector<Action>& actions_of(ActionGroup group);
ActionGroup group_of(Action action);
// 1 or 2 for a player's action, 0 for the others (which any pad makes).
int player_of(Action action);

// The stable name in the controls file ("p1.rotate", "menu.choose").
const char* action_file_name(Action action);
// False when `name` names no action.
bool action_of_file_name(const std::string& name, Action* action);
// The label screens show ("Player 1: Rotate").
const char* action_label(Action action);

// Whether the action means something in `ctx` (its keys are read there).
bool action_live(Action action, InputContext ctx);
// The code the action makes in `ctx`: NO_BUTTON where it is live but makes none (its keys
// are kept from the other actions there), or where it is not live.
int action_button(Action action, InputContext ctx);
