// The keys of a replay on screen: Space or p pauses and goes on, Right plays 2, 4 and 8
// times faster and then as recorded, Escape stops. A key held down acts once: the
// keyboard's repeats of it are no new presses.
#pragma once
#include <SDL/SDL.h>

#include <set>

enum class ViewerAction { none, pause, faster, stop };

class ViewerKeys {
public:
    // What the event asks of the replay.
    ViewerAction take(const SDL_Event& ev);

private:
    std::set<int> held_;  // keys pressed and not yet released
};
