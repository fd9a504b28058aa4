// Text a player can read: colours that stand out from black, and a dark backing around
// every glyph so text stays legible over the brightest flame.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

// The contrast ratio of a colour against black, from 1 (black) to 21 (white), by the
// relative luminance of sRGB colours.
double contrast_on_black(SDL_Color c);
// The colour with its hue kept and as much white mixed in as it takes to reach a
// contrast of 4.5 : 1 against black; a colour that already does comes back as it is.
// The handheld keeps its colours.
SDL_Color readable_on_black(SDL_Color c);
// Blended text whose glyphs stand on an opaque `backing` border two pixels wide, within
// the rendered surface's own size. Null when the font cannot render the text. The
// handheld draws plain blended text.
SDL_Surface* render_backed_text(TTF_Font* f, const char* text, SDL_Color colour, SDL_Color backing);
