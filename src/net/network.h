// Opening the one TCP connection of a network game: the server listens and accepts the
// first caller, the client resolves the server's name and connects.
#pragma once

// Text of the last connection failure, or null.
extern const char* error_msg;

// Nothing to set up or tear down, but start-up and exit call them by the rules: keep them
// as the network's hooks even while they do nothing.
int Network_Init();
void Network_Quit();

// Returns a connected socket in blocking mode, or -1 when no caller is waiting or
// something failed. Never waits: the caller polls it. The listening socket is made on
// the first call of a wait and kept until Server_StopListening; it takes IPv6 and IPv4
// callers alike (IPv4 only on a machine without IPv6).
int Server_AwaitConnection(int port);
// Ends a wait: closes the listening socket, so no later caller reaches a server that is
// not waiting and another program may listen on the port. The next wait opens it again.
void Server_StopListening();

// `host` is what the player typed (net/server_address.h): a name or address, with an
// optional port instead of `port`. Every address of both families is tried, IPv6 first
// (net/connect_race.h). Returns a connected socket in blocking mode, or -1. Gives up on
// a server that does not answer within CONNECT_TIMEOUT_MS (core/rules.h).
int Client_Connect(const char* host, int port);
