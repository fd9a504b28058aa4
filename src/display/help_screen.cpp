/*
 * Draws a full-screen help page on the widget layer and shows it until a press, then puts back
 * what it covered. The paragraphs are built each time they are asked for: two are fixed text, one
 * takes its figures from rule constants checked at compile time, and two name the keys of the
 * bindings in use, so the page follows any rebinding. draw_help blanks the layer, frames a panel,
 * centres a title, wraps each paragraph to the panel's inner width, puts a footer at the panel's
 * bottom and updates the whole screen. show_help snapshots the widget layer and the screen before
 * drawing, turns SDL's key repeat off while it waits, and restores the repeat setting and both
 * snapshots afterwards.
 */
#include "display/help_screen.h"

#include <SDL/SDL_ttf.h>

#include <cstring>
#include <string>

#include "controls/bindings.h"
#include "core/rules.h"
#include "display/display.h"
#include "display/input.h"
#include "display/readable_text.h"
#include "display/text_fit.h"

namespace {

constexpr int kMargin = 12;  // flame left around the panel
constexpr int kInset = 10;   // panel frame to text
// Pixels added after every paragraph; draw_help takes the last one back off the text bottom it
// returns.
constexpr int kParagraphGap = 6;

// A surface's pixels, to be put back exactly as they were.
class saved_pixels {
public:
    // Copies pitch times height bytes, whole rows with any padding, so restore writes back exactly
    // the same count; the surface must keep its size and format in between.
    explicit saved_pixels(SDL_Surface* s) : surface_(s) {
        SDL_LockSurface(s);
        const char* from = static_cast<const char*>(s->pixels);
        bytes_.assign(from, from + static_cast<size_t>(s->pitch) * s->h);
        SDL_UnlockSurface(s);
    }
    // Only writes the pixels back; nothing reaches the display until the caller updates it.
    void restore() const {
        SDL_LockSurface(surface_);
        std::memcpy(surface_->pixels, bytes_.data(), bytes_.size());
        SDL_UnlockSurface(surface_);
    }

private:
    SDL_Surface* surface_;
    std::vector<char> bytes_;
};

// Draws one line of text on the widget layer; returns its height.
int put_line(TTF_Font* f, const std::string& text, SDL_Color colour, int x, int y) {
    // A failed render still returns the font's line skip, so the lines below keep their places;
    // with no font it returns 0.
    SDL_Surface* rendered = render_backed_text(f, text.c_str(), colour, text_backing());
    if (!rendered) return f ? TTF_FontLineSkip(f) : 0;
    SDL_Rect at = make_rect(x, y, rendered->w, rendered->h);
    clip_to_screen(&at);
    // The height returned is the rendered surface's, so line spacing follows the text as drawn
    // rather than the font's line skip.
    checked_blit(rendered, nullptr, widget_layer, &at);
    const int h = rendered->h;
    SDL_FreeSurface(rendered);
    return h;
}

// A window close counts as a press so it also ends the help; releases and pointer motion do not.
bool is_a_press(const SDL_Event& ev) {
    return ev.type == SDL_KEYDOWN || ev.type == SDL_JOYBUTTONDOWN ||
           ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_QUIT;
}

// The paragraph on sets, marathons, series and attacks, its figures from the rules.
std::string solo_and_attack_rules() {
    // A rules change that the sentence could not phrase stops the build: 300 seconds gives
    // count_word(5) before "-minute clock", but 330 fails the first check.
    static_assert(SOLO_SET_SECONDS % 60 == 0 && count_word(SOLO_SET_SECONDS / 60),
                  "the help text gives the set's clock in whole minutes");
    static_assert(count_word(SOLO_SET_BOARDS), "the help text spells the set's boards");
    const std::string boards = count_word(SOLO_SET_BOARDS);
    return "Solo game: sets of " + boards + " boards share one " +
           count_word(SOLO_SET_SECONDS / 60) + "-minute clock; clear all " + boards +
           " and you go up a level, lose all " + boards +
           " and you go down. Marathon: one board after another, a level higher each time, "
           "until a board is not cleared. Against a person or the computer, three wins more "
           "than losses take you up a level, three losses down. Clearing " +
           std::to_string(BLANK_ROWS_OVER + 1) + " or " + std::to_string(GARBAGE_ROWS_OVER) +
           " rows with one piece blanks the other board for a while; " +
           std::to_string(GARBAGE_ROWS_OVER + 1) + " or more push a garbage row onto it.";
}

// The keys of either action in a game, as one choice: "'a' or 'Left'".
std::string either(Action a, Action b) {
    const std::string first = keys_text(a, InputContext::Game),
                      second = keys_text(b, InputContext::Game);
    // When one action has no key, the other's keys stand alone, with no dangling " or "; both
    // empty gives an empty string.
    if (first.empty() || second.empty()) return first + second;
    return first + " or " + second;
}

std::string game_keys(Action a) { return keys_text(a, InputContext::Game); }

// The paragraph on the keys of a game, from the bindings in use.
std::string game_controls() {
    return "One player: " + either(Action::P1Left, Action::P2Left) + " moves left, " +
           either(Action::P1Right, Action::P2Right) + " right, " +
           either(Action::P1Rotate, Action::P2Rotate) + " rotates, " +
           either(Action::P1Drop, Action::P2Drop) + " drops. Two players: player 1 " +
           game_keys(Action::P1Left) + ", " + game_keys(Action::P1Right) + ", " +
           game_keys(Action::P1Rotate) + ", " + game_keys(Action::P1Drop) + "; player 2 " +
           game_keys(Action::P2Left) + ", " + game_keys(Action::P2Right) + ", " +
           game_keys(Action::P2Rotate) + ", " + game_keys(Action::P2Drop) + ". " +
           game_keys(Action::Pause) + " pauses, " + game_keys(Action::GiveUp) + " gives up, " +
           game_keys(Action::FullScreen) +
           " switches full screen; Special Options, Controls changes them.";
}

// The paragraph on menus, from the bindings in use.
std::string menu_controls() {
    // The quit key is looked up in the game menu's context, the other keys in the ordinary menu's.
    const InputContext menu = InputContext::Menu, main_menu = InputContext::GameMenu;
    return "Menus: " + keys_text(Action::Choose, menu) + " chooses, " +
           keys_text(Action::Cancel, menu) + " cancels, " + keys_text(Action::Quit, main_menu) +
           " in the main menu quits, " + keys_text(Action::Help, menu) +
           " shows this help. Colours hard to tell apart? Choose \"Marked Shapes\".";
}

}  // namespace

HelpPage draw_help() {
    const SDL_Rect outer =
        make_rect(kMargin, kMargin, SCREEN_W - 2 * kMargin, SCREEN_H - 2 * kMargin);
    // Only flame stands around the page: nothing of the screen below peeks out at its edges.
    fill_rect(widget_layer, make_rect(0, 0, SCREEN_W, SCREEN_H), int_black);
    draw_pre_bordered_rect(&outer, 2);
    const int left = outer.x + kInset, width = outer.w - 2 * kInset;
    // The title starts half an inset below the frame.
    int y = outer.y + kInset / 2;
    const int title_w = text_width(font, "How to Play");
    y += put_line(font, "How to Play", color_purple, (SCREEN_W - title_w) / 2, y);
    for (const std::string& paragraph : help_paragraphs()) {
        for (const std::string& line : wrap_text(sfont, paragraph, width))
            y += put_line(sfont, line, color_white, left, y);
        y += kParagraphGap;
    }
    const char* leave = "Press any key to go back.";
    // Paragraphs are not cut off at the footer; returning both positions lets a caller check they
    // end above it.
    const int footer_top = outer.y + outer.h - kInset - (sfont ? TTF_FontLineSkip(sfont) : 0);
    put_line(sfont, leave, color_red, (SCREEN_W - text_width(sfont, leave)) / 2, footer_top);
    SDL_Rect all = make_rect(0, 0, SCREEN_W, SCREEN_H);
    recompose(all);
    checked_update(&all);
    // Drops the gap added after the last paragraph, so text_bottom is the bottom of the last line.
    return {y - kParagraphGap, footer_top};
}

std::vector<std::string> help_paragraphs() {
    return {
        "Clear every grey garbage block from your board before the clock runs out. Full rows "
        "vanish; blocks that lose their support fall, but blocks of one colour that touch hold "
        "each other up. A board is lost when a new piece has no room to come in.",
        solo_and_attack_rules(),
        game_controls(),
        "Power pieces (Special Options): the bomb blows away the blocks around it; the drip "
        "paints the blocks it touches in the board's most common colour; the down arrow pushes "
        "the block under it into the lowest hole of its column; the skull removes every group "
        "of one colour it touches (garbage stays).",
        menu_controls(),
    };
}

void show_help() {
    // Both snapshots come before draw_help, which overwrites the widget layer and then the screen.
    const saved_pixels widgets(widget_layer), shown(screen);
    draw_help();
    // A held key must not close the help at once: no keyboard repeat while it shows.
    const KeyRepeat callers = key_repeat();
    set_key_repeat({0, 0});
    SDL_Event ev;
    // Also ends when a quit was recorded by any other path, not only by this loop's own event.
    do {
        poll_and_flame(&ev, InputContext::Notice);
    } while (!is_a_press(ev) && !quit_requested());
    // Put back after the loop on either exit, a press or a quit.
    set_key_repeat(callers);
    // Restoring does not refresh the display, so the full-screen update below shows the restored
    // picture.
    widgets.restore();
    shown.restore();
    SDL_Rect all = make_rect(0, 0, SCREEN_W, SCREEN_H);
    checked_update(&all);
}
