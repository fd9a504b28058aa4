// The input records of a journal, in the order the run consumed them: clock reads
// (run-length coded: a value and how many reads returned it), wall-clock reads (seeds),
// raw input events with the number of empty polls before each, the answers of "is an
// event waiting?" that were yes with the number of no answers before each, and the
// bytes received from a network peer.
//
// Each kind is its own sequence: playback keeps a cursor per kind, so a run that asks
// for one more clock read or one more event than was recorded is noticed at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A raw input event: the event type and up to three fields (keyboard: key, modifiers,
// character; joystick button: device and button; focus: gain and state).
struct InputRecord {
    uint8_t type = 0;
    uint32_t a = 0, b = 0, c = 0;
};

class StreamWriter {
public:
    // Every clock read goes through here: a repeated value only counts.
    void clock(uint32_t value) {
        if (run_count_ != 0 && value == run_value_) {
            ++run_count_;
            return;
        }
        start_clock_run(value);
    }
    void wall(int64_t seconds);
    // One poll of the input: `event` is null when nothing was waiting.
    void poll(const InputRecord* event);
    void pending(bool answer);
    void peer(const uint8_t* bytes, size_t count);
    // The records, closed by the end record. The writer is empty afterwards.
    std::vector<uint8_t> finish();

private:
    void start_clock_run(uint32_t value);
    void flush_clock_run();
    std::vector<uint8_t> out_;
    uint32_t run_value_ = 0;
    uint64_t run_count_ = 0;
    uint32_t last_clock_ = 0;
    uint64_t empty_polls_ = 0;
    uint64_t no_answers_ = 0;
};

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
    // The next received chunk, at most `max` bytes of it (the rest comes next time).
    bool peer(uint8_t* bytes, size_t max, size_t* count);
    // True when every record of every kind has been consumed.
    bool finished() const;

private:
    struct Cursor {
        size_t at = 0;  // offset of the next record of this kind
        uint64_t left = 0;    // clock: reads left in the run; polls: empty ones still due
        bool loaded = false;  // polls: `left` was taken from the record at `at`
    };
    bool next_of_kind(Cursor& c, uint8_t kind) const;
    bool take_counted(Cursor& c, uint8_t kind, uint64_t* after, bool* hit);
    const std::vector<uint8_t>& bytes_;
    Cursor clock_, wall_, poll_, pending_, peer_;
    uint32_t clock_value_ = 0;
    uint64_t polls_after_ = 0, no_answers_after_ = 0;
    size_t peer_offset_ = 0;
};
