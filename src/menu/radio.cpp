/*
 * Draws and drives radio groups: columns of text items, with one group holding the focus.
 * setup_radio fits each label to a fixed width and sizes the items and the area around them.
 * draw_radio then paints at most RADIO_WINDOW items into the widget layer, scrolled around the
 * selection, and pushes the area to the screen. Input reaches handle_radio_event. A mouse press
 * picks the group and item under the pointer through check_radio. Joystick buttons move the
 * selection within the focused group or move the focus between groups, and B returns that group's
 * choice. wait_for_choice polls until a choice other than -1 and `refused` comes back, or a quit
 * is requested.
 */
#include "menu/radio.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>

#include "display/display.h"
#include "display/help_screen.h"
#include "display/input.h"
#include "display/text_fit.h"
#include "menu/owned_surface.h"
#include "display/readable_text.h"
#include "core/log.h"
#include "platform/behaviour.h"

// Taken from the platform's record as the program starts.
const int RADIO_LABEL_PAD_X = Platform.padded_menu_items ? 6 : 0;
const int RADIO_LABEL_PAD_Y = Platform.padded_menu_items ? 2 : 0;

namespace {

// Indexes into each radio's colors; setup_radio fills all six.
enum {
    COLOR_ITEM = 0,       // inside of an unselected item of the active group
    COLOR_SELECTED = 1,   // inside of the selected item
    COLOR_FRAME = 2,      // frame of an unselected item, text of bitmap0
    COLOR_FRAME_SEL = 3,  // frame of the selected item, text of bitmap1
    COLOR_INACTIVE = 4,   // background of an inactive group, its unselected items
    COLOR_ACTIVE_BG = 5,  // background of the active group
};

// Converts a pixel in the screen's format to its components; alpha stays 0.
SDL_Color rgb_of(Uint32 pixel) {
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGB(pixel, screen->format, &c.r, &c.g, &c.b);
    return c;
}

// SDL_ttf renders nothing for an empty text; an empty label still gets its box.
owned_surface render_label(const std::string& fitted, SDL_Color colour) {
    return owned_surface(
        TTF_RenderUTF8_Blended(sfont, fitted.empty() ? " " : fitted.c_str(), colour));
}

// A radio's action, when set, replaces the selected index as the result, so an action that returns
// -1 keeps wait_for_choice waiting.
int result_of_choice(radio* wr) { return wr->action ? wr->action(wr) : wr->selected; }

// Focus moves skip hidden groups; when every group is hidden the focus stays put.
void move_focus(radio_group* wrg, int step) {
    // The old focus is redrawn inactive first, so only one group shows as active.
    draw_radio(&wrg->wr[wrg->focus], 0);
    int f = wrg->focus;
    for (int tries = 0; tries < wrg->num_wr(); ++tries) {
        // Adding num_wr keeps the index non-negative when stepping back, e.g. focus 0 of 3 with
        // step -1 gives (0 - 1 + 3) % 3 = 2.
        f = (f + step + wrg->num_wr()) % wrg->num_wr();
        if (!wrg->wr[f].hidden) {
            wrg->focus = f;
            break;
        }
    }
    draw_radio(&wrg->wr[wrg->focus], 1);
}

void move_selection(radio* wr, int step) {
    // An empty list has nothing to select, and the modulo below would divide by zero.
    if (wr->num_items() <= 0) return;
    // Wraps at both ends: selected 0 of 4 moved up becomes 3.
    wr->selected = (wr->selected + step + wr->num_items()) % wr->num_items();
    draw_radio(wr, 1);
}

// Only B yields a choice; every other button returns -1.
int handle_button(radio_group* wrg, int button) {
    radio* focused = &wrg->wr[wrg->focus];
    switch (button) {
        case BUTTON_UP: move_selection(focused, -1); return -1;
        case BUTTON_DOWN: move_selection(focused, 1); return -1;
        case BUTTON_LEFT: move_focus(wrg, -1); return -1;
        case BUTTON_RIGHT: move_focus(wrg, 1); return -1;
        case BUTTON_B: return result_of_choice(focused);
        default: return -1;
    }
}

// Groups are tried in order and the first whose area holds the point wins; check_radio has already
// set its selection before it is redrawn.
int handle_mouse_press(radio_group* wrg, int mx, int my) {
    for (int i = 0; i < wrg->num_wr(); ++i) {
        radio* wr = &wrg->wr[i];
        if (!check_radio(wr, mx, my)) continue;
        if (i != wrg->focus) draw_radio(&wrg->wr[wrg->focus], 0);
        wrg->focus = i;
        draw_radio(wr, 1);
        return result_of_choice(wr);
    }
    return -1;
}

}  // namespace

// Labels start empty and a negative n gives none; setup_radio must run before drawing to fit the
// labels and size the items.
radio_group create_single_wrg(int n) {
    radio_group wrg;
    wrg.wr.resize(1);
    wrg.wr[0].label.resize(static_cast<std::size_t>(std::max(n, 0)));
    return wrg;
}

void setup_radio(radio* wr) {
    wr->colors[COLOR_ITEM] = int_solid_black;
    wr->colors[COLOR_SELECTED] = int_dark_blue;
    wr->colors[COLOR_FRAME] = int_purple;
    wr->colors[COLOR_FRAME_SEL] = int_white;
    wr->colors[COLOR_INACTIVE] = int_solid_black;
    wr->colors[COLOR_ACTIVE_BG] = int_grey;

    wr->fitted.clear();
    int widest = 0;
    for (const std::string& text : wr->label) {
        wr->fitted.push_back(fit_text(sfont, text, RADIO_TEXT_WIDTH));
        widest = std::max(widest, text_width(sfont, wr->fitted.back()));
    }
    // The widest fitted label plus its inset and padding on both sides; the area adds a 4-pixel
    // margin on each side, which draw_radio uses.
    wr->item_w = (widest + 4) + 5 + 2 * RADIO_LABEL_PAD_X;
    wr->item_h = font_height(sfont) + 10 + 2 * RADIO_LABEL_PAD_Y;
    wr->area.w = static_cast<Uint16>(wr->item_w + 8);
    // The height grows only to RADIO_WINDOW rows; longer lists scroll inside it.
    wr->area.h = static_cast<Uint16>(wr->item_h * std::min(wr->num_items(), RADIO_WINDOW) + 8);
}

int first_shown_item(const radio* wr) {
    // Keeps the selection near the middle of the window: with a window of 5 and 10 items, selected
    // 7 gives 7 - 2 = 5, so items 5 to 9 are shown.
    if (wr->num_items() < RADIO_WINDOW) return 0;
    return std::clamp(wr->selected - RADIO_WINDOW / 2, 0, wr->num_items() - RADIO_WINDOW);
}

int shown_items(const radio* wr) { return std::min(wr->num_items(), RADIO_WINDOW); }

void draw_radio(radio* wr, int active) {
    if (wr->hidden) return;
    wr->area.x = static_cast<Sint16>(wr->x);
    wr->area.y = static_cast<Sint16>(wr->y);
    fill_rect(widget_layer, wr->area, wr->colors[active ? COLOR_ACTIVE_BG : COLOR_INACTIVE]);

    const int first = first_shown_item(wr);
    for (int k = 0; k < shown_items(wr); ++k) {
        const int i = first + k;
        const bool is_selected = i == wr->selected;
        // k counts rows on screen, not item indices, so a scrolled list still starts at the top
        // margin.
        SDL_Rect box = make_rect(wr->x + 4, wr->y + 4 + k * wr->item_h, wr->item_w, wr->item_h);
        fill_rect(widget_layer, box, wr->colors[is_selected ? COLOR_FRAME_SEL : COLOR_FRAME]);
        // The selected item keeps its colour whether or not the group is active.
        const int inside_colour = is_selected ? COLOR_SELECTED
                                  : active    ? COLOR_ITEM
                                              : COLOR_INACTIVE;
        fill_rect(widget_layer, make_rect(box.x + 2, box.y + 2, box.w - 4, box.h - 4),
                  wr->colors[inside_colour]);

        // An item with no fitted text still gets its box, drawn empty.
        const std::string& label = i < static_cast<int>(wr->fitted.size()) ? wr->fitted[i] : "";
        owned_surface text =
            render_label(label, is_selected ? rgb_of(wr->colors[COLOR_FRAME_SEL])
                                            : readable_on_black(rgb_of(wr->colors[COLOR_FRAME])));
        if (!text) continue;  // the font could not draw it: the box stays empty
        // Centres the text within the 5-pixel inset: item_w 50 and text 20 wide put it at box.x +
        // 5 + 10.
        const int inner_w = wr->item_w - 10;
        SDL_Rect at = make_rect(box.x + 5 + (inner_w - text->w) / 2, box.y + 5 + RADIO_LABEL_PAD_Y,
                                text->w, text->h);
        checked_blit(text.get(), nullptr, widget_layer, &at);
    }
    recompose(wr->area);
    SDL_Rect shown = wr->area;
    checked_update(&shown);
}

void clear_radio(radio* wr) {
    // Both the widget layer and the screen are blacked out, so recompose brings back nothing of
    // the group.
    fill_rect(widget_layer, wr->area, int_black);
    fill_rect(screen, wr->area, int_black);
    recompose(wr->area);
    SDL_Rect shown = wr->area;
    checked_update(&shown);
}

int check_radio(radio* wr, int mouse_x, int mouse_y) {
    if (wr->hidden || wr->num_items() <= 0) return 0;
    const SDL_Rect& a = wr->area;
    // The right and bottom edges are inclusive, one pixel past the area.
    if (mouse_x < a.x || mouse_x > a.x + a.w || mouse_y < a.y || mouse_y > a.y + a.h) return 0;
    // The item rows are counted from the area's top edge, margin included; a press on
    // the bottom margin of a scrolled list takes the last item shown, never a hidden one.
    const int first = first_shown_item(wr);
    const int row = (mouse_y - a.y) / wr->item_h;
    // A press on the top margin gives row 0 and the first item shown; with first 3 and 5 shown,
    // row 6 in the bottom margin clamps to item 7.
    wr->selected = std::clamp(first + row, first, first + shown_items(wr) - 1);
    return 1;
}

int handle_radio_event(radio_group* wrg, const SDL_Event* event) {
    if (wrg->num_wr() <= 0) return -1;
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN: return handle_mouse_press(wrg, event->button.x, event->button.y);
        case SDL_JOYBUTTONDOWN: return handle_button(wrg, event->jbutton.button);
        default: return -1;
    }
}

int wait_for_choice(radio_group* wrg, int refused, int cancel_item) {
    SDL_Event ev;
    while (!quit_requested()) {
        poll_and_flame(&ev, InputContext::Menu);
        if (ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.button == BUTTON_HELP) {
            show_help();
            continue;
        }
        if (ev.type == SDL_JOYBUTTONDOWN && ev.jbutton.button == BUTTON_CANCEL) {
            // Without a Cancel item, the cancel button is ignored.
            if (cancel_item < 0) continue;
            // Escape chooses the Cancel item, as the player would.
            radio& wr = wrg->wr[wrg->focus];
            wr.selected = cancel_item;
            draw_radio(&wr, 1);
            // Turned into B so that handle_radio_event returns the focused group's choice; if that
            // equals `refused`, the wait goes on.
            ev.jbutton.button = BUTTON_B;
        }
        const int result = handle_radio_event(wrg, &ev);
        // `refused` lets the caller keep the menu open on one value; -1 comes back only when a
        // quit is requested.
        if (result != -1 && result != refused) return result;
    }
    return -1;
}
