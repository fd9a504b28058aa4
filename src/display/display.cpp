// The picture model: screen, widget and flame layers, colours, fonts, text, framed boxes
// and notices.
#include "display/display.h"

#include <algorithm>
#include <string>

#include "controls/bindings.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/utf8.h"
#include "display/gamepad.h"
#include "display/help_screen.h"
#include "display/text_fit.h"
#include "display/readable_text.h"
#include "platform/behaviour.h"
#include "flame/xflame.h"
#include "window/window.h"

SDL_Surface* screen = nullptr;
SDL_Surface* widget_layer = nullptr;
SDL_Surface* flame_layer = nullptr;

SDL_Color color_white, color_red, color_blue, color_purple;
Uint32 int_black, int_solid_black, int_white, int_grey, int_blue, int_dark_blue, int_purple;

TTF_Font* sfont = nullptr;
TTF_Font* font = nullptr;
TTF_Font* lfont = nullptr;
TTF_Font* hfont = nullptr;

// Lives here rather than with the game screen because draw_string centres on board 0.
Layout layout;

namespace {
SDL_Color make_color(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Color c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.unused = 0;
    return c;
}

// Width the screen leaves for a text anchored at x: to its right, to its left, or on both
// sides when centred.
int room_at(int x, unsigned flags) {
    x = std::clamp(x, 0, SCREEN_W);
    if (flags & DS_CENTER) return 2 * std::min(x, SCREEN_W - x);
    if (flags & DS_RIGHT) return x;
    return SCREEN_W - x;
}

}  // namespace

SDL_Color text_backing() {
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGB(int_solid_black, screen->format, &c.r, &c.g, &c.b);
    return c;
}

// SDL_FillRect clips the rectangle it is given in place; callers keep theirs.
void fill_rect(SDL_Surface* surface, SDL_Rect r, Uint32 colour) {
    SDL_FillRect(surface, &r, colour);
}

// Flame first, widgets over it: the widget layer's black lets the flame through.
void recompose(SDL_Rect r) {
    SDL_Rect src = r, dst = r;
    checked_blit(flame_layer, &src, screen, &dst);
    src = r;
    dst = r;
    checked_blit(widget_layer, &src, screen, &dst);
}

void setup_colors(SDL_Surface* s) {
    color_white = make_color(255, 255, 255);
    color_red = make_color(255, 0, 0);
    // Text colours keep their hues but stand out from black.
    color_blue = readable_on_black(make_color(0, 0, 255));
    color_purple = readable_on_black(make_color(128, 64, 128));

    // The widget layer keys on pure black, so opaque black must be the darkest grey
    // that the pixel format keeps apart from it.
    int_black = SDL_MapRGB(s->format, 0, 0, 0);
    int m = 1;
    int_solid_black = SDL_MapRGB(s->format, 1, 1, 1);
    while (int_solid_black == int_black && m < 255) {
        ++m;
        int_solid_black = SDL_MapRGB(s->format, m, m, m);
    }
    if (m == 255) {
        log_line(__func__, "*** Warning: transparency is compromised by RGB format.\n");
        int_solid_black = SDL_MapRGB(s->format, 1, 1, 1);
    } else if (m > 1) {
        log_line(__func__, "*** Note: First non-black color found at magnitude %d.\n", m);
    }

    int_white = SDL_MapRGB(s->format, 255, 255, 255);
    int_grey = SDL_MapRGB(s->format, 128, 128, 128);
    int_blue = SDL_MapRGB(s->format, 0, 0, 255);
    int_dark_blue = SDL_MapRGB(s->format, 0, 0, 128);
    int_purple = SDL_MapRGB(s->format, 128, 64, 128);
}

void setup_layers(SDL_Surface* s) {
    const Uint32 flags = SDL_HWSURFACE | SDL_SRCCOLORKEY;
    flame_layer = SDL_CreateRGBSurface(flags, s->w, s->h, 8, 0, 0, 0, 0);
    OBRIX_ASSERT(flame_layer);
    const SDL_PixelFormat* f = s->format;
    widget_layer = SDL_CreateRGBSurface(flags, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                        f->Bmask, f->Amask);
    OBRIX_ASSERT(widget_layer);
    if (SDL_SetColorKey(widget_layer, SDL_SRCCOLORKEY, SDL_MapRGB(widget_layer->format, 0, 0, 0)) !=
        0)
        Panic(__func__, __FILE__, "SDL_SetColorKey failed on the widget layer.");

    if (SDL_MapRGB(widget_layer->format, 0, 0, 0) != int_black)
        log_line(__func__, "*** Warning: screen and widget layer have different RGB format.\n");
    if (SDL_MapRGB(flame_layer->format, 0, 0, 0) != int_black)
        log_line(__func__, "*** Warning: screen and flame layer have different RGB format.\n");

    SDL_FillRect(widget_layer, nullptr, int_black);
    SDL_FillRect(flame_layer, nullptr, int_solid_black);
}

void clip_to_screen(SDL_Rect* r) {
    if (!r) return;
    if (r->x < 0) r->x = 0;
    if (r->y < 0) r->y = 0;
    // A rectangle that starts past the edge keeps nothing (rather than a wrapped size).
    if (r->x + r->w > SCREEN_W) r->w = r->x < SCREEN_W ? SCREEN_W - r->x : 0;
    if (r->y + r->h > SCREEN_H) r->h = r->y < SCREEN_H ? SCREEN_H - r->y : 0;
}

void checked_blit(SDL_Surface* src, SDL_Rect* srect, SDL_Surface* dst, SDL_Rect* drect) {
    clip_to_screen(srect);
    clip_to_screen(drect);
    OBRIX_ASSERT(SDL_BlitSurface(src, srect, dst, drect) == 0);
}

void checked_update(SDL_Rect* r) {
    OBRIX_ASSERT(r);
    clip_to_screen(r);
    update_picture_rects(screen, 1, r);
}

int draw_string(const char* text, SDL_Color colour, int x, int y, unsigned flags) {
    if (flags & DS_BOARD_CENTER) {
        x = layout.board[0].x + layout.board[0].w / 2;
        y = layout.board[0].y + layout.board[0].h / 2;
    }
    TTF_Font* f = (flags & DS_HUGE) ? hfont : (flags & DS_LARGE) ? lfont : font;
    // Names and dates come from files and the peer: shortened to the room the screen
    // leaves at the anchor, never left for the font library to refuse.
    const std::string shown = fit_text(f, text, room_at(x, flags));
    // A text that takes no room (an empty name, say) draws nothing.
    if (text_width(f, shown) == 0) return 0;
    SDL_Surface* text_surface = render_backed_text(f, shown.c_str(), colour, text_backing());
    if (!text_surface) {
        log_line(__func__, "cannot draw [%s]: %s\n", shown.c_str(), TTF_GetError());
        return 0;
    }

    if (flags & DS_CENTER) x -= text_surface->w / 2;
    if (flags & DS_RIGHT) x -= text_surface->w;
    if (flags & DS_BOTTOM) y -= text_surface->h;
    SDL_Rect r = make_rect(x, y, text_surface->w, text_surface->h);
    // Clip before erasing, so the erased area is the one the text is then drawn into.
    clip_to_screen(&r);

    if (flags & DS_ERASE) {
        fill_rect(widget_layer, r, int_black);
        fill_rect(screen, r, int_black);
    }
    // The blit leaves the clipped rectangle actually covered in r.
    checked_blit(text_surface, nullptr, widget_layer, &r);
    recompose(r);
    if (flags & DS_UPDATE) {
        SDL_Rect u = r;
        checked_update(&u);
    }
    SDL_FreeSurface(text_surface);
    return r.h;
}

std::vector<std::string> wrap_text(TTF_Font* f, const std::string& text, int width) {
    if (!f) return {};
    auto fits = [f, width](const std::string& line) {
        int w = 0;
        return TTF_SizeUTF8(f, line.c_str(), &w, nullptr) == 0 && w <= width;
    };
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' && line.empty()) {  // no line starts with a space
            ++i;
            continue;
        }
        // The next word with the space before it, or one whole UTF-8 character of a
        // word too long for any line.
        size_t end = text.find(' ', i + 1);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(i, end - i);
        if (fits(line + piece)) {
            line += piece;
            i = end;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            continue;
        }
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        std::string character = text.substr(i, next - i);
        line = character;
        i = next;
        // Take characters while they fit; the line then breaks inside the long word.
        while (i < text.size() && text[i] != ' ') {
            next = i + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
            if (!fits(line + text.substr(i, next - i))) break;
            line += text.substr(i, next - i);
            i = next;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int draw_wrapped(const char* text, SDL_Color colour, int cx, int y, unsigned flags) {
    TTF_Font* f = (flags & DS_HUGE) ? hfont : (flags & DS_LARGE) ? lfont : font;
    const int top = y;
    for (const std::string& line : wrap_text(f, text, SCREEN_W - 2 * WRAP_MARGIN)) {
        int w = 0;
        TTF_SizeUTF8(f, line.c_str(), &w, nullptr);
        // Centred on cx as far as the screen allows, never off either side.
        const int x = std::clamp(cx, WRAP_MARGIN + w / 2, SCREEN_W - WRAP_MARGIN - (w + 1) / 2);
        y += draw_string(line.c_str(), colour, x, y, flags | DS_CENTER);
    }
    return y - top;
}

void draw_pre_bordered_rect(const SDL_Rect* outer, int thick) {
    OBRIX_ASSERT(thick > 0 && thick < 8);
    // A box too small for its frame is all frame (no wrapped, screen-wide interior).
    SDL_Rect inner =
        make_rect(outer->x + thick, outer->y + thick, std::max(outer->w - 2 * thick, 0),
                  std::max(outer->h - 2 * thick, 0));
    fill_rect(widget_layer, *outer, int_grey);
    fill_rect(widget_layer, inner, int_solid_black);
    SDL_Rect src = *outer, dst = *outer;
    checked_blit(widget_layer, &src, screen, &dst);
    SDL_Rect u = *outer;
    checked_update(&u);
}

void draw_bordered_rect(const SDL_Rect* inner, SDL_Rect* outer, int thick) {
    OBRIX_ASSERT(thick > 0 && thick < 8);
    *outer =
        make_rect(inner->x - thick, inner->y - thick, inner->w + 2 * thick, inner->h + 2 * thick);
    draw_pre_bordered_rect(outer, thick);
}

void clear_screen_to_flame() {
    SDL_Rect r = {0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    fill_rect(widget_layer, r, int_black);
    fill_rect(screen, r, int_black);
    checked_blit(flame_layer, nullptr, screen, nullptr);
    checked_update(&r);
}

int poll_and_flame(SDL_Event* event, InputContext ctx) {
    while (!poll_input(event, ctx)) flame_idle();
    return 1;
}

void toggle_full_screen_with_control() {
    if (SDL_GetModState() & KMOD_CTRL) toggle_full_screen();
}

NoticePrompts notice_prompts() {
    if (!Platform.notices_name_keys) return {"Press 'Start' to Quit", "Press 'A' to Go On"};
    const bool pad = last_input_from_pad();
    const PadPromptNames names = last_pad_names();
    const std::string quit = pad ? names.quit : keys_text(Action::GiveUp, InputContext::Notice);
    const std::string go_on = pad ? names.go_on : keys_text(Action::GoOn, InputContext::Notice);
    return {"Press " + quit + " to Quit", "Press " + go_on + " to Go On"};
}

namespace {

// The notice's prompt lines, centred on cx from y: the quit line when offered, then the
// go-on line.
struct PromptLines {
    int cx, y, offer_quit;
};

// Where a prompt line is centred: on cx, but on a desktop moved in as far as it takes to
// show the whole line on the screen (a first board's prompts are wider than the board).
int prompt_centre(int cx, const std::string& line) {
    if (!Platform.wrapped_notices) return cx;
    const int w = std::min(text_width(font, line), SCREEN_W - 2 * WRAP_MARGIN);
    return std::clamp(cx, WRAP_MARGIN + w / 2, SCREEN_W - WRAP_MARGIN - (w + 1) / 2);
}

void draw_prompts(const PromptLines& at, const NoticePrompts& p) {
    if (at.offer_quit)
        draw_string(p.quit.c_str(), color_red, prompt_centre(at.cx, p.quit), at.y,
                    DS_CENTER | DS_UPDATE);
    draw_string(p.go_on.c_str(), color_red, prompt_centre(at.cx, p.go_on), at.y + 30,
                DS_CENTER | DS_UPDATE);
}

void erase_rect(SDL_Rect r) {
    clip_to_screen(&r);
    if (r.w == 0 || r.h == 0) return;
    fill_rect(widget_layer, r, int_black);
    recompose(r);
    checked_update(&r);
}

// Clears the lines `p` drew, with the margin of their dark backing; `outside` only where
// they reach beyond that rectangle.
void erase_prompts(const PromptLines& at, const NoticePrompts& p, const SDL_Rect* outside) {
    const int height = font_height(font) + 8;
    auto erase = [&](const std::string& line, int y) {
        const int w = std::min(text_width(font, line), SCREEN_W) + 8;
        const int x0 = prompt_centre(at.cx, line) - w / 2, x1 = x0 + w;
        if (!outside) return erase_rect(make_rect(x0, y - 4, w, height));
        const int in0 = outside->x, in1 = outside->x + outside->w;
        if (x0 < in0) erase_rect(make_rect(x0, y - 4, in0 - x0, height));
        if (x1 > in1) erase_rect(make_rect(in1, y - 4, x1 - in1, height));
    };
    if (at.offer_quit) erase(p.quit, at.y);
    erase(p.go_on, at.y + 30);
}

// The widget layer's rows the prompt lines take, with the margin of their backing, kept
// as they were before the lines were drawn: a desktop gives them back once the notice is
// answered, so no part of a line is left cut at a board's edge (a replay's last picture
// shows what the notice left).
class PromptRows {
public:
    explicit PromptRows(const PromptLines& at) {
        const int top = (at.offer_quit ? at.y : at.y + 30) - 4;
        rows_ = make_rect(0, top, SCREEN_W, at.y + 30 + font_height(font) + 4 - top);
        clip_to_screen(&rows_);
        const SDL_PixelFormat* f = widget_layer->format;
        kept_ = SDL_CreateRGBSurface(SDL_SWSURFACE, rows_.w, rows_.h, f->BitsPerPixel, f->Rmask,
                                     f->Gmask, f->Bmask, f->Amask);
        if (!kept_) return;
        // The layer's key colour is skipped by a blit: the copy starts as that colour.
        SDL_FillRect(kept_, nullptr, int_black);
        SDL_Rect from = rows_;
        SDL_BlitSurface(widget_layer, &from, kept_, nullptr);
    }
    ~PromptRows() { SDL_FreeSurface(kept_); }
    PromptRows(const PromptRows&) = delete;
    PromptRows& operator=(const PromptRows&) = delete;

    // False when the rows could not be kept (no memory): the caller erases instead.
    bool give_back() const {
        if (!kept_ || rows_.h == 0) return false;
        SDL_Rect to = rows_;
        SDL_BlitSurface(kept_, nullptr, widget_layer, &to);
        recompose(rows_);
        SDL_Rect u = rows_;
        checked_update(&u);
        return true;
    }

private:
    SDL_Rect rows_;
    SDL_Surface* kept_ = nullptr;
};

// Waits for Start (1) or A (0); B with Control toggles full screen meanwhile. The prompts
// follow the player from keyboard to pad and back.
int notice_answer(const PromptLines& at, NoticePrompts& shown) {
    SDL_Event ev;
    for (;;) {
        poll_and_flame(&ev, InputContext::Notice);
        if (ev.type == SDL_QUIT) return 1;
        const NoticePrompts now = notice_prompts();
        if (now.go_on != shown.go_on || now.quit != shown.quit) {
            erase_prompts(at, shown, nullptr);
            draw_prompts(at, now);
            shown = now;
        }
        if (ev.type != SDL_JOYBUTTONDOWN) continue;
        if (ev.jbutton.button == BUTTON_START) return 1;
        if (ev.jbutton.button == BUTTON_A) return 0;
        if (ev.jbutton.button == BUTTON_B) toggle_full_screen_with_control();
        if (ev.jbutton.button == BUTTON_HELP) show_help();
    }
}
}  // namespace

namespace {
notice_observer notice_hook = nullptr;
}

void set_notice_observer(notice_observer observer) { notice_hook = observer; }

int give_notice(const char* message, int offer_quit) {
    if (notice_hook) notice_hook(message, offer_quit);
    SDL_Event ev;
    // Presses made before the notice appeared do not answer it; a window close does.
    while (poll_input(&ev, InputContext::Notice)) {
    }
    if (quit_requested()) return 1;
    log_line(__func__, "Waiting for an answer to [%s].\n",
             valid_utf8(message ? message : "").c_str());

    const SDL_Rect& board = layout.board[0];
    int cx = board.x + board.w / 2;
    int top = board.y;
    int below_message = top + 64;
    if (message && message[0]) {
        if (!Platform.wrapped_notices)
            below_message += draw_string(message, color_blue, cx, top + 64, DS_CENTER | DS_UPDATE);
        else
            below_message += draw_wrapped(message, color_blue, cx, top + 64, DS_UPDATE);
    }
    // A message of several lines pushes the prompts down.
    const PromptLines prompts = {cx, std::max(top + 128, below_message + 8), offer_quit};
    const PromptRows under_prompts(prompts);
    NoticePrompts shown = notice_prompts();
    draw_prompts(prompts, shown);

    // Without the keyboard's repeats a held key answers one notice only and toggles full
    // screen once; the caller's repeat setting comes back afterwards.
    const KeyRepeat callers = key_repeat();
    set_key_repeat({0, 0});
    int answer = notice_answer(prompts, shown);
    set_key_repeat(callers);
    // The next game redraws the board the notice stands on, not what reaches beyond it;
    // a desktop leaves no part of the lines at all.
    if (!Platform.answered_notices_leave_nothing || !under_prompts.give_back())
        erase_prompts(prompts, shown, &board);
    return answer;
}
