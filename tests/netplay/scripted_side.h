// One side of a network series played headless on the real clock by a scripted person:
// the client clears its board soon after the game starts, the server's player stops at
// the first notice after the game. Shared by the tests that run two game processes.
#pragma once

class PortMapping;

// Plays the series (the server when host is null) and prints both boards as they were
// when the game ended ("own board [...]", "peer board [...]"). Returns the local level.
int play_scripted_side(const char* host, int port, const PortMapping* router = nullptr);
