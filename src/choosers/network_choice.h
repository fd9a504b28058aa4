// Before a network game: is this instance the client or the server?
#pragma once
#include <SDL/SDL.h>

#include <optional>
#include <string>

#include "menu/radio.h"

// The player's answer.
// What the client's prompt asks for, on a desktop.
constexpr const char* kServerPromptHint =
    "Type the server's name or address as its waiting screen shows it (localhost when it "
    "runs on this machine), then press Return.";

struct NetworkRole {
    bool cancelled = false;             // Cancel (or Escape): no network game
    std::optional<std::string> server;  // the server's name when this instance is the client
    bool operator==(const NetworkRole& o) const {
        return cancelled == o.cancelled && server == o.server;
    }
};

// Asks for the role; the chooser remembers its last selection between calls. On the
// desktop the chooser ends with a Cancel item, and Escape at the server's name goes back
// to the chooser. After a window close the answer means nothing: callers look at
// quit_requested().
NetworkRole network_choice(SDL_Surface* screen);

// The chooser's action: for the client, asks for the server's name and keeps it in the
// answer the group's `data` points to; for the server, forgets any name; for Cancel,
// marks the answer cancelled. Returns 1, which ends the chooser, or 0 when the name
// prompt was cancelled and the chooser is to be shown again.
int network_choice_action(radio* wr);
