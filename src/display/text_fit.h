// Texts drawn in the room they have: the font library cannot render a text wider than
// its surfaces may be, and a name from outside may be any width.
#pragma once
#include <SDL/SDL_ttf.h>

#include <string>

enum class FitKeep { start, end };

// `text` made valid UTF-8 (see valid_utf8), its characters that `font` lacks shown by a
// replacement mark (see with_missing_marked), and, when wider than `max_width` pixels in
// `font`, shortened by whole characters with an ellipsis where text was left out: at the
// end when the start is kept, at the start when the end is kept.
std::string fit_text(TTF_Font* font, const std::string& text, int max_width,
                     FitKeep keep = FitKeep::start);

// Width of a valid UTF-8 `text` in `font`, in pixels.
int text_width(TTF_Font* font, const std::string& text);
// The font's line height. A headless check of a journal may run with no font at all:
// then every text is 0 pixels wide and high, and drawing one draws nothing.
int font_height(TTF_Font* font);

// A valid UTF-8 `text` with every character that `font` has no glyph for replaced by a
// mark the font does have (U+FFFD, else U+25A1, else '?'): a missing letter shows.
std::string with_missing_marked(TTF_Font* font, const std::string& valid);
