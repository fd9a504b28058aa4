#include "menu/text_entry.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "core/clock.h"
#include "core/decimal.h"
#include "core/log.h"
#include "display/display.h"
#include "display/help_screen.h"
#include "display/input.h"
#include "display/text_fit.h"
#include "display/readable_text.h"
#include "core/log.h"
#include "core/utf8.h"
#include "platform/behaviour.h"
#include "menu/owned_surface.h"
#include "flame/xflame.h"

namespace {

constexpr uint32_t BLINK_MS = 400;

SDL_Color rgb_of(SDL_Surface* s, Uint32 pixel) {
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGB(pixel, s->format, &c.r, &c.g, &c.b);
    return c;
}

// Letters, digits, the space and punctuation: a typed name is always one printable line.
bool typable(int c) { return std::isalnum(c) || std::ispunct(c) || c == ' '; }

bool fits(const std::string& text, int max_width) {
    if (max_width <= 0) return true;
    int w = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, nullptr) == 0 && w <= max_width;
}

class entry_field {
public:
    entry_field(SDL_Surface* s, int x, int y, int opaque)
        : screen_(s),
          x_(x),
          y_(y),
          background_(opaque ? int_solid_black : int_black),
          text_colour_(readable_on_black(rgb_of(s, int_blue))) {
        cursor_.reset(render_backed_text(font, "_", readable_on_black(rgb_of(s, int_purple)),
                                         text_backing()));
        OBRIX_ASSERT(cursor_);
    }

    // Shows the text (the leading space keeps it from ever being empty) and puts the
    // cursor after it, shown at once.
    void show(const std::string& text) {
        erase(drawn_);
        // A long text shows its end, where the typing happens, in the room left on screen.
        const std::string shown = fit_text(font, text, SCREEN_W - x_ - cursor_->w, FitKeep::end);
        owned_surface rendered(
            render_backed_text(font, shown.c_str(), text_colour_, text_backing()));
        OBRIX_ASSERT(rendered);
        SDL_Rect at = make_rect(x_, y_, rendered->w, rendered->h);
        for (SDL_Surface* target : {widget_layer, screen_}) {
            SDL_Rect r = at;
            checked_blit(rendered.get(), nullptr, target, &r);
        }
        SDL_Rect u = at;
        checked_update(&u);
        cursor_at_ = make_rect(x_ + rendered->w, y_, cursor_->w, cursor_->h);
        drawn_ = make_rect(x_, y_, rendered->w + cursor_->w, std::max(rendered->h, cursor_->h));
        cursor_shown_ = false;
        blink_due_ = ticks();
    }

    void blink_when_due() {
        if (static_cast<int32_t>(ticks() - blink_due_) < 0) return;
        cursor_shown_ = !cursor_shown_;
        if (cursor_shown_) {
            for (SDL_Surface* target : {screen_, widget_layer}) {
                SDL_Rect r = cursor_at_;
                checked_blit(cursor_.get(), nullptr, target, &r);
            }
            SDL_Rect u = cursor_at_;
            checked_update(&u);
        } else {
            erase(cursor_at_);
        }
        blink_due_ = ticks() + BLINK_MS;
    }

private:
    // Back to the field's background, with the flame behind a transparent one.
    void erase(SDL_Rect r) {
        if (r.w == 0 || r.h == 0) return;
        fill_rect(widget_layer, r, background_);
        fill_rect(screen_, r, background_);
        recompose(r);
        checked_update(&r);
    }

    SDL_Surface* screen_;
    int x_, y_;
    Uint32 background_;
    SDL_Color text_colour_;
    owned_surface cursor_;
    SDL_Rect cursor_at_ = {0, 0, 0, 0};
    SDL_Rect drawn_ = {0, 0, 0, 0};
    bool cursor_shown_ = false;
    uint32_t blink_due_ = 0;
};

// One thing the player did in the entry: a button (editing or finishing), or a character
// typed on a desktop's keyboard.
struct Press {
    int button = NO_BUTTON;
    char32_t typed = 0;
};

// Waits for the next button press or typed character, blinking the cursor and running
// the flame; false once the window has been closed.
bool next_press(entry_field* field, Press* press) {
    SDL_Event ev;
    while (!quit_requested()) {
        field->blink_when_due();
        if (!poll_input(&ev, InputContext::TextEntry)) {
            flame_idle();
            continue;
        }
        if (ev.type == SDL_KEYDOWN && Platform.letters_of_any_script &&
            text_entry_character(ev.key.keysym.unicode)) {
            *press = {NO_BUTTON, ev.key.keysym.unicode};
            return true;
        }
        if (ev.type != SDL_JOYBUTTONDOWN) continue;
        if (ev.jbutton.button == BUTTON_HELP) {
            show_help();
            continue;
        }
        *press = {ev.jbutton.button, 0};
        return true;
    }
    return false;
}

// A character is added whole, or not at all: a full buffer, or a field as wide as
// allowed, takes no more. A number prompt takes digits only.
void add_typed(std::string* text, char32_t c, const EntryRules& rules) {
    if (rules.digits_only && !(c >= U'0' && c <= U'9')) return;
    std::string longer = *text;
    if (!append_utf8(&longer, c) || longer.size() + 1 > TEXT_ENTRY_BUFFER) return;
    if (fits(longer.substr(1), rules.max_width)) *text = longer;
}

}  // namespace

std::optional<std::string> ask_string(SDL_Surface* screen, int x, int y, int opaque,
                                      const EntryRules& rules) {
    entry_field field(screen, x, y, opaque);
    log_line("input_string", "Waiting for the player to type.\n");
    std::string text = " " + rules.initial;
    while (text.size() + 1 > TEXT_ENTRY_BUFFER) text.erase(last_character_start(text));
    Press press;
    for (;;) {
        field.show(text);
        if (!next_press(&field, &press) || press.button == BUTTON_X) return text.substr(1);
        if (press.typed) {
            add_typed(&text, press.typed, rules);
        } else if (press.button == BUTTON_CANCEL) {
            return std::nullopt;
        } else if (press.button == BUTTON_A) {
            if (text.size() > 1) text.erase(std::max<std::size_t>(last_character_start(text), 1));
        } else if (typable(press.button)) {
            // The handheld's characters come as button codes, one byte each.
            add_typed(&text, static_cast<char32_t>(press.button), rules);
        }
    }
}

std::string input_string(SDL_Surface* screen, int x, int y, int opaque, const EntryRules& rules) {
    return ask_string(screen, x, y, opaque, rules).value_or(std::string());
}

EntryRules number_entry() {
    EntryRules rules;
    rules.digits_only = Platform.digits_only_numbers;
    return rules;
}

std::optional<int> input_number(SDL_Surface* screen, const char* hint, const char* label,
                                NumberRules rules) {
    clear_screen_to_flame();
    const int cx = screen->w / 2, cy = screen->h / 2;
    draw_string(hint, color_purple, cx, cy, DS_CENTER | DS_BOTTOM | DS_UPDATE);
    draw_string(label, color_purple, cx, cy, DS_RIGHT | DS_UPDATE);
    const std::optional<std::string> typed = ask_string(screen, cx, cy, 0, number_entry());
    if (!typed) return std::nullopt;
    int number = 0;  // left as it is when the text holds no number
    if (typed->find_first_not_of(' ') == std::string::npos)
        number = rules.if_blank;
    else
        parse_int(typed->c_str(), &number);
    return std::clamp(number, rules.low, rules.high);
}
