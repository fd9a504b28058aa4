// Short captions under a board for what just happened to it: several rows cleared at
// once, a chain reaction, an attack sent or received. Each clears after about a second
// and the player's name comes back.
#pragma once
#include <cstdint>

constexpr uint32_t CAPTION_MS = 1000;
// A caption's `now` that starts its second at the next expire_captions: the settle cycle
// does not read the clock for it, so a game's reads of the clock stay as they were.
constexpr uint32_t CAPTION_FROM_NEXT_PASS = 0;

// A new game: no captions, no chains counted. A `plain` game (the menu's demonstration)
// shows none.
void reset_captions(bool plain);
// The rows one clear step of player p's settle cycle removed; the first clear of a
// landing names the rows when there are two or more, every later one is a chain link.
void caption_rows_cleared(int p, int rows, uint32_t now);
// Player p's landing has settled: the next clear starts a new count.
void caption_landing_settled(int p);
void caption_attack_sent(int p, uint32_t now);
void caption_garbage_received(int p, uint32_t now);
void caption_blanked(int p, uint32_t now);
// Gives the names back under boards whose captions have been shown long enough.
void expire_captions(uint32_t now);
// Gives every name back at once (the game is over).
void clear_captions();
