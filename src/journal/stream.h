// The input records of a journal, in the order the run consumed them: clock reads
// (run-length coded: a value and how many reads returned it), wall-clock reads (seeds),
// raw input events with the number of empty polls before each, the answers of "is an
// event waiting?" that were yes with the number of no answers before each, and what
// the connection to a network peer did: the bytes received, or the receive or send that
// failed, each with the number of uneventful calls before it (nothing waiting to be
// received, a send that went through), and how many numbers each idle pass of a wait drew
// from the shared generator for the flame, with the number of passes that drew none
// before it.
//
// Each kind is its own sequence: playback keeps a cursor per kind, so a run that asks
// for one more clock read or one more event than was recorded is noticed at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;

// A raw input event: the event type and up to three fields (keyboard: key, modifiers,
// character; joystick button: device and button; joystick hat or axis: device, its
// number and its position; focus: gain and state).
struct InputRecord {
    uint8_t type = 0;
    uint32_t a = 0, b = 0, c = 0;
};

class StreamWriter {
public:
    // `count` clock reads in a row that returned `value` (count > 0). Kept aside and
    // written a batch at a time, so a recording's clock costs next to nothing: each kind
    // of record is its own sequence, so a batch may land after records of other kinds.
    void clock_run(uint32_t value, uint64_t count) {
        if (pending_runs_ == CLOCK_RUN_BATCH) write_clock_runs();
        runs_[pending_runs_++] = {value, count};
    }
    void wall(int64_t seconds);
    // One poll of the input: `event` is null when nothing was waiting.
    void poll(const InputRecord* event);
    void pending(bool answer);
    // The connection's calls: nothing to receive, or a send that went through.
    void peer_quiet() { ++peer_quiet_; }
    // Bytes received from the peer (count > 0).
    void peer(const uint8_t* bytes, size_t count);
    // A receive (the connection ended) or a send that failed, and the reason given.
    void peer_failed(bool sending, const std::string& why);
    // One idle pass of a wait and the numbers its flame drew from the shared generator.
    void flame(uint64_t draws);
    // The records, closed by the end record. The writer is empty afterwards.
    std::vector<uint8_t> finish();
    // Bytes of records written so far (a batch of clock runs still aside not counted).
    size_t size() const { return out_.size(); }

private:
    void start_peer_record(uint8_t what);
    void write_clock_runs();
    static constexpr int CLOCK_RUN_BATCH = 256;
    struct ClockRun {
        uint32_t value;
        uint64_t count;
    };
    ClockRun runs_[CLOCK_RUN_BATCH];
    int pending_runs_ = 0;
    std::vector<uint8_t> out_;
    uint32_t last_clock_ = 0;
    uint64_t empty_polls_ = 0;
    uint64_t no_answers_ = 0;
    uint64_t peer_quiet_ = 0;
    uint64_t flame_quiet_ = 0;
};

// No idle pass draws more than this: a frame draws once per column of the flame.
constexpr uint64_t MAX_FLAME_DRAWS = 1u << 12;

// Checks that `bytes` is a well-formed sequence of records closed by the end record.
bool stream_well_formed(const std::vector<uint8_t>& bytes);

// Playback of a well-formed stream. Every call returns false once the run asks for more
// than was recorded of that kind (the run has gone its own way).
class StreamReader {
public:
    explicit StreamReader(const std::vector<uint8_t>& bytes);
    bool clock(uint32_t* value);
    bool wall(int64_t* seconds);
    // `*got` false: an empty poll.
    bool poll(InputRecord* event, bool* got);
    bool pending(bool* answer);
    // What the connection's next receive gave: bytes (at most `max` of the recorded chunk;
    // the rest comes next time), nothing (`count` 0), or the end (`failed`, with `why`).
    struct PeerAnswer {
        size_t count = 0;
        bool failed = false;
        std::string why;
    };
    bool peer_receive(uint8_t* bytes, size_t max, PeerAnswer* answer);
    // What the connection's next send did: went through, or `failed` with `why`.
    bool peer_send(PeerAnswer* answer);
    // How many numbers the next idle pass drew for the flame (0 after the last record).
    void flame(uint64_t* draws);
    // True when every record of every kind has been consumed.
    bool finished() const;

private:
    struct Cursor {
        size_t at = 0;        // offset of the next record of this kind
        uint64_t left = 0;    // clock: reads left in the run; polls: empty ones still due
        bool loaded = false;  // polls: `left` was taken from the record at `at`
    };
    bool next_of_kind(Cursor& c, uint8_t kind) const;
    bool take_counted(Cursor& c, uint8_t kind, uint64_t* after, bool* hit);
    // Steps the peer cursor by one call; `*what` gets the record's outcome when this call
    // is the recorded one, else PEER_QUIET.
    bool next_peer_call(uint8_t* what);
    ByteReader peer_contents() const;
    void consume_peer_record();
    const std::vector<uint8_t>& bytes_;
    Cursor clock_, wall_, poll_, pending_, peer_, flame_;
    uint32_t clock_value_ = 0;
    uint64_t polls_after_ = 0, no_answers_after_ = 0;
    uint8_t peer_what_ = 0;
    size_t peer_offset_ = 0;  // bytes of the loaded record already received
};
