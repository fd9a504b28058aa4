/*
 * Asks the player of a gamepad of no family which button chooses and which gives up, drawn over
 * the current picture. KeptPicture copies the screen and widget layer when it is made and puts
 * them back when it goes out of scope, so the picture returns on every way out of the question.
 * next_button reads presses straight from SDL until a usable one comes or the question is put off.
 * Only a full answer is applied as the pad's layout and saved.
 */
#include "display/pad_question.h"

#include <SDL/SDL.h>

#include <string>

#include "core/log.h"
#include "core/pad_answers.h"
#include "display/display.h"
#include "display/pad_family.h"

namespace {

// Shown as the hint under both questions.
const char* const kNotNow = "(Escape: not now)";

// What is shown, kept while the question stands over it.
struct KeptPicture {
    // Copies are taken on construction, before the question box is drawn over the layers; a failed
    // copy stays null and is not restored.
    SDL_Surface* screen_copy = SDL_ConvertSurface(screen, screen->format, screen->flags);
    SDL_Surface* widgets_copy =
        SDL_ConvertSurface(widget_layer, widget_layer->format, widget_layer->flags);
    // Puts back the widget layer, then the screen, and updates the whole screen at once.
    ~KeptPicture() {
        SDL_Rect all = make_rect(0, 0, SCREEN_W, SCREEN_H);
        if (widgets_copy) checked_blit(widgets_copy, nullptr, widget_layer, nullptr);
        if (screen_copy) checked_blit(screen_copy, nullptr, screen, nullptr);
        checked_update(&all);
        SDL_FreeSurface(widgets_copy);
        SDL_FreeSurface(screen_copy);
    }
};

// The next button pressed on gamepad `pad` other than `taken`; -1 when the player puts
// the question off or the window closes.
int next_button(int pad, int buttons, int taken) {
    for (;;) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                SDL_PushEvent(&ev);  // for the menu, which sees it as it sees any other
                return -1;
            }
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE) return -1;
            if (ev.type != SDL_JOYBUTTONDOWN || ev.jbutton.which != pad) continue;
            const int number = ev.jbutton.button;
            // The press must differ from `taken`, exist on the pad and fit within kMaxPadButtons,
            // the size of a layout's role table.
            if (number != taken && number < buttons && number < kMaxPadButtons) return number;
        }
        // Waits a little between polls rather than spinning.
        SDL_Delay(10);
    }
}

}  // namespace

void show_question_box(const std::string& title, const std::string& question,
                       const std::string& hint) {
    // A box 40 pixels in from each side; its three lines stand at y 180, 230 and 280.
    const SDL_Rect box = make_rect(40, 160, SCREEN_W - 80, 160);
    fill_rect(widget_layer, box, int_solid_black);
    fill_rect(screen, box, int_solid_black);
    SDL_Rect framed;
    draw_bordered_rect(&box, &framed, 2);
    checked_update(&framed);
    draw_string(title.c_str(), color_white, SCREEN_W / 2, 180, DS_CENTER | DS_UPDATE);
    draw_string(question.c_str(), color_blue, SCREEN_W / 2, 230, DS_CENTER | DS_UPDATE);
    draw_string(hint.c_str(), color_white, SCREEN_W / 2, 280, DS_CENTER | DS_UPDATE);
}

bool ask_pad_buttons(int pad, const char* name, int buttons, const std::string& controls_path) {
    if (!screen || !widget_layer || !name) return false;
    // -1 marks a button not yet answered.
    PadAnswer answer{name, -1, -1};
    {
        // The scope ends before the answer is applied, so the picture comes back first, and also
        // when either question is put off.
        KeptPicture kept;
        const std::string title = "Gamepad " + std::to_string(pad + 1) + ": " + name;
        show_question_box(title, "Press the button to choose with", kNotNow);
        answer.choose = next_button(pad, buttons, -1);
        if (answer.choose < 0) return false;
        show_question_box(title, "Press the button to give up with", kNotNow);
        // Passing the choose button as `taken` keeps the two answers different.
        answer.give_up = next_button(pad, buttons, answer.choose);
        if (answer.give_up < 0) return false;
    }
    log_line(__func__, "Gamepad %d: button %d chooses, button %d gives up\n", pad + 1,
             answer.choose, answer.give_up);
    set_pad_layout(pad, pad_layout(name, buttons, &answer));
    save_pad_answer(controls_path.c_str(), answer);
    return true;
}
