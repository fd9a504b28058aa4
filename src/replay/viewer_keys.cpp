/*
 * Turns key events into replay actions, counting a held key only once.
 */
#include "replay/viewer_keys.h"

ViewerAction ViewerKeys::take(const SDL_Event& ev) {
    // Forgetting the key on release lets its next press act again.
    if (ev.type == SDL_KEYUP) held_.erase(ev.key.keysym.sym);
    // A failed insert means the key is still held, so keyboard repeats give none.
    if (ev.type != SDL_KEYDOWN || !held_.insert(ev.key.keysym.sym).second)
        return ViewerAction::none;
    switch (ev.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_p:  // as in a game
            return ViewerAction::pause;
        case SDLK_RIGHT: return ViewerAction::faster;
        case SDLK_ESCAPE: return ViewerAction::stop;
        default: return ViewerAction::none;
    }
}
