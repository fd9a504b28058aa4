// One connected stream to the other game instance, with a receive buffer shared by the
// in-game messages and the exchanges between games, so bytes that arrive early are never
// lost between the two. Every wait is bounded; a failure closes the connection and keeps
// a text for the player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/rules.h"  // SEND_TIMEOUT_MS, EXCHANGE_TIMEOUT_MS

class PeerConnection {
public:
    // Takes ownership of a connected socket. With fd -1 there is no socket: whatever
    // replaced the socket's functions (net/socket_io.h) serves the connection.
    explicit PeerConnection(int fd, int send_timeout_ms = SEND_TIMEOUT_MS);
    ~PeerConnection();
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    bool is_open() const { return open_; }
    void close();

    // Writes every byte, or fails when the peer takes nothing for SEND_TIMEOUT_MS.
    bool send_bytes(const void* data, size_t length);
    bool send_bytes(const std::vector<uint8_t>& bytes) {
        return send_bytes(bytes.data(), bytes.size());
    }
    bool send_int32(int32_t value);

    enum class Wait { Done, Failed, Cancelled };
    // Reads exactly `length` bytes, buffered ones first, within timeout_ms on the game's
    // clock. Between checks `keep_waiting` (when given) may cancel the wait.
    Wait read_bytes(void* out, size_t length, uint32_t timeout_ms,
                    const std::function<bool()>& keep_waiting = nullptr);
    Wait read_int32(int32_t* value, uint32_t timeout_ms,
                    const std::function<bool()>& keep_waiting = nullptr);
    // Bounds the reads that follow, all of them together, to `total_ms` on the game's
    // clock from the start of the first (each keeps its own timeout too); 0 lifts it.
    void limit_reads_to(uint32_t total_ms);

    // Takes what has arrived without waiting, while fewer than 64 KiB are buffered; false
    // once the peer has closed the connection or it failed.
    bool receive_pending();
    const uint8_t* buffered() const { return in_.data() + start_; }
    size_t buffered_size() const { return in_.size() - start_; }
    // Drops the first `length` buffered bytes, in constant time (amortised).
    void consume(size_t length);

    // What went wrong last, for "Network Error: %s".
    const std::string& error() const { return error_; }

private:
    // Reads what the socket holds into the buffer; false on end of stream or failure.
    bool read_available(size_t limit);
    void fail(const std::string& why);

    int fd_;
    bool open_ = true;
    std::vector<uint8_t> in_;
    size_t start_ = 0;  // bytes of in_ already consumed; moved out once they are the most
    std::string error_;
    uint32_t total_ms_ = 0;       // limit_reads_to's bound; 0 for none
    bool total_started_ = false;  // the first read under the bound has begun ...
    uint32_t total_start_ = 0;    // ... at this tick
};
