// The one way a connection's bytes cross its socket: everything the game receives from a
// peer enters here. The real socket by default; a journal puts itself in between to
// record what arrived, or plays it back without any network.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The reason a connection gives when the other side closed it.
extern const char* const kPeerClosed;

struct SocketIo {
    // Takes up to `max` bytes that have arrived, without waiting. Returns how many, 0 when
    // nothing is waiting, -1 when the connection ended or failed (`why` says how).
    long (*receive)(int fd, uint8_t* into, size_t max, std::string* why);
    // Writes every byte (a peer that takes nothing for the socket's send timeout fails
    // it); false with `why` set when it cannot.
    bool (*send)(int fd, const uint8_t* data, size_t length, std::string* why);
};

// Replaces the socket's functions; a null member keeps the real one.
void set_socket_io(const SocketIo& io);
void reset_socket_io();
SocketIo current_socket_io();
