// The screens before a network game: the server waits for a caller, the client calls
// the server a few times. The player can give up with q, or by closing the window.
#pragma once

enum class ConnectOutcome { Connected, GaveUp, Failed };

// On Connected, *fd is the connected socket.
ConnectOutcome await_client(int port, int* fd);
ConnectOutcome call_server(const char* host, int port, int* fd);
