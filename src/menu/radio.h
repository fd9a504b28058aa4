// Radio groups: boxed vertical lists of text items with one selected item, and sets of
// groups that share one input focus. Every menu and chooser is built from them.
#pragma once
#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <vector>

// The most items a group shows at once; longer lists scroll with the selection.
constexpr int RADIO_WINDOW = 12;
// The widest a label is drawn; longer ones end in an ellipsis, so a group fits the screen.
constexpr int RADIO_TEXT_WIDTH = 600;
// Room between a label and its item's frame, on each side, beyond the frame's own
// margin; the handheld's items hug their labels.
extern const int RADIO_LABEL_PAD_X;
extern const int RADIO_LABEL_PAD_Y;

struct radio {
    std::vector<std::string> label;  // item texts, filled by the creator
    int num_items() const { return static_cast<int>(label.size()); }
    int x = 0, y = 0;  // top-left corner on the screen, set by the creator
    int selected = 0;
    // Called when an item is chosen; its result goes back to handle_radio_event's caller.
    std::function<int(radio*)> action;
    void* data = nullptr;  // for the action's own use
    int hidden = 0;        // neither drawn, nor hit by the mouse, nor reachable by focus moves
    Uint32 colors[6] = {};
    int item_w = 0, item_h = 0;
    SDL_Rect area = {0, 0, 0, 0};
    // The labels as drawn: valid UTF-8 no wider than RADIO_TEXT_WIDTH. Only the items
    // shown are rendered, when drawn, so a long list costs no more than a short one.
    std::vector<std::string> fitted;
};

struct radio_group {
    std::vector<radio> wr;
    int num_wr() const { return static_cast<int>(wr.size()); }
    int focus = 0;  // the group that receives joystick input
};

// A set of one group of n items with empty labels.
radio_group create_single_wrg(int n);
// Fits the labels and computes the item and area sizes; call again after a label changes.
void setup_radio(radio* wr);
void draw_radio(radio* wr, int active);
// Removes the group's box: the flame shows through again.
void clear_radio(radio* wr);
// 1 when the point lies on the group, which then selects the item under it; else 0.
int check_radio(radio* wr, int mouse_x, int mouse_y);
// Feeds one event (joystick buttons and mouse presses) to the set: -1 when nothing was
// chosen, else the chosen group's action result or, without an action, its selected index.
int handle_radio_event(radio_group* wrg, const SDL_Event* event);

// Feeds waiting input (arrows, Return, Space, mouse presses) to the set until an item
// other than `refused` is chosen and returns the result; -1 once the window is closed.
// Escape chooses the focused group's `cancel_item` (none when negative); F1 shows the
// help screen.
int wait_for_choice(radio_group* wrg, int refused = -1, int cancel_item = -1);

// Index of the first item shown and how many are shown, the same for drawing and hits.
int first_shown_item(const radio* wr);
int shown_items(const radio* wr);
