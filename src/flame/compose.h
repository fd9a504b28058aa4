// The layer rule for the flame's rows: where the widget layer holds its colour key the
// flame layer's colour shows, elsewhere the widget layer's pixel. The result is the same
// as blitting the flame layer and then the widget layer onto the screen, but done in one
// pass over each row, which is most of what a flame frame used to cost.
#pragma once
#include <SDL/SDL.h>

class RowComposer {
public:
    // Reads the surfaces' formats and the flame layer's palette as they are now. Formats
    // the single pass does not cover (another depth, differing masks, a surface with
    // alpha) are composed by the library's two blits instead.
    RowComposer(SDL_Surface* flame, SDL_Surface* widgets, SDL_Surface* screen);
    // Recomposes the rectangles (clipped to the three surfaces); a failed lock or blit
    // leaves those pixels for the next frame.
    void compose(const SDL_Rect* rects, int count);

private:
    bool single_pass_fits() const;
    void compose_in_one_pass(const SDL_Rect* rects, int count);
    void compose_by_blits(const SDL_Rect* rects, int count);
    void compose_row(const Uint8* flame, const Uint32* widget, Uint32* out, int x0, int x1,
                     Uint32 key) const;
    void compose_pixels(const Uint8* flame, const Uint32* widget, Uint32* out, int x0, int x1,
                        Uint32 key) const;

    SDL_Surface* flame_;
    SDL_Surface* widgets_;
    SDL_Surface* screen_;
    Uint32 flame_colour_[256] = {};  // each palette index as a screen pixel
    bool computed_ = false;          // the flame palette's colours can be computed (0x00RRGGBB)
};
