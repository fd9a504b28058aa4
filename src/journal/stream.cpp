#include "journal/stream.h"

#include "journal/varint.h"

namespace {

enum : uint8_t {
    REC_CLOCK = 1,
    REC_WALL = 2,
    REC_EVENT = 3,
    REC_PENDING = 4,
    REC_PEER = 5,
    REC_END = 6,
    REC_FLAME = 7
};

// What a peer record holds after its count of uneventful calls.
enum : uint8_t {
    PEER_BYTES = 0,
    PEER_RECEIVE_FAILED = 1,
    PEER_SEND_FAILED = 2,
    PEER_QUIET_ONLY = 3
};

// No single record holds more than this many received bytes, nor a longer reason.
constexpr uint64_t MAX_PEER_CHUNK = 1u << 20;
constexpr uint64_t MAX_PEER_WHY = 1024;

// Reads one record at r's position; false when it is malformed. `kind` gets its tag.
bool skip_record(ByteReader& r, uint8_t* kind) {
    *kind = r.byte();
    switch (*kind) {
        case REC_CLOCK:
            r.varint();
            if (r.varint() == 0) return false;  // an empty run
            break;
        case REC_WALL: r.varint(); break;
        case REC_EVENT:
            r.varint();
            r.byte();
            r.varint();
            r.varint();
            r.varint();
            break;
        case REC_PENDING: r.varint(); break;
        case REC_PEER: {
            uint64_t quiet = r.varint();
            switch (r.byte()) {
                case PEER_BYTES: {
                    uint64_t n = r.count(MAX_PEER_CHUNK);
                    if (n == 0) return false;
                    r.take(n);
                    break;
                }
                case PEER_RECEIVE_FAILED:
                case PEER_SEND_FAILED: r.string(MAX_PEER_WHY); break;
                case PEER_QUIET_ONLY:
                    if (quiet == 0) return false;  // says nothing
                    break;
                default: return false;
            }
            break;
        }
        case REC_END:
            r.varint();
            r.varint();
            break;
        case REC_FLAME: {
            r.varint();
            const uint64_t draws = r.count(MAX_FLAME_DRAWS);
            if (r.ok() && draws == 0) return false;  // passes that drew nothing are counted
            break;
        }
        default: return false;
    }
    return r.ok();
}

InputRecord read_event(ByteReader& r) {
    InputRecord e;
    e.type = r.byte();
    e.a = static_cast<uint32_t>(r.varint());
    e.b = static_cast<uint32_t>(r.varint());
    e.c = static_cast<uint32_t>(r.varint());
    return e;
}

}  // namespace

void StreamWriter::write_clock_runs() {
    // A record takes at most a tag and two ten-byte numbers.
    uint8_t records[CLOCK_RUN_BATCH * 21];
    uint8_t* p = records;
    for (int i = 0; i < pending_runs_; i++) {
        *p++ = REC_CLOCK;
        // The clock wraps after 49 days: the difference as a 32-bit step keeps the numbers
        // small.
        p = put_varint(p, zigzag(static_cast<int32_t>(runs_[i].value - last_clock_)));
        p = put_varint(p, runs_[i].count);
        last_clock_ = runs_[i].value;
    }
    out_.insert(out_.end(), records, p);
    pending_runs_ = 0;
}

void StreamWriter::wall(int64_t seconds) {
    out_.push_back(REC_WALL);
    put_signed(out_, seconds);
}

void StreamWriter::poll(const InputRecord* event) {
    if (!event) {
        ++empty_polls_;
        return;
    }
    out_.push_back(REC_EVENT);
    put_varint(out_, empty_polls_);
    out_.push_back(event->type);
    put_varint(out_, event->a);
    put_varint(out_, event->b);
    put_varint(out_, event->c);
    empty_polls_ = 0;
}

void StreamWriter::pending(bool answer) {
    if (!answer) {
        ++no_answers_;
        return;
    }
    out_.push_back(REC_PENDING);
    put_varint(out_, no_answers_);
    no_answers_ = 0;
}

void StreamWriter::start_peer_record(uint8_t what) {
    out_.push_back(REC_PEER);
    put_varint(out_, peer_quiet_);
    out_.push_back(what);
    peer_quiet_ = 0;
}

void StreamWriter::peer(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        size_t n = count < MAX_PEER_CHUNK ? count : MAX_PEER_CHUNK;
        start_peer_record(PEER_BYTES);
        put_varint(out_, n);
        out_.insert(out_.end(), bytes, bytes + n);
        bytes += n;
        count -= n;
    }
}

void StreamWriter::peer_failed(bool sending, const std::string& why) {
    start_peer_record(sending ? PEER_SEND_FAILED : PEER_RECEIVE_FAILED);
    put_string(out_, why.substr(0, MAX_PEER_WHY));
}

void StreamWriter::flame(uint64_t draws) {
    if (draws == 0) {
        ++flame_quiet_;
        return;
    }
    out_.push_back(REC_FLAME);
    put_varint(out_, flame_quiet_);
    put_varint(out_, draws);
    flame_quiet_ = 0;
}

std::vector<uint8_t> StreamWriter::finish() {
    write_clock_runs();
    if (peer_quiet_ > 0) start_peer_record(PEER_QUIET_ONLY);
    out_.push_back(REC_END);
    put_varint(out_, empty_polls_);
    put_varint(out_, no_answers_);
    std::vector<uint8_t> done;
    done.swap(out_);
    *this = StreamWriter();
    return done;
}

bool stream_well_formed(const std::vector<uint8_t>& bytes) {
    ByteReader r(bytes.data(), bytes.size());
    for (;;) {
        uint8_t kind;
        if (!skip_record(r, &kind)) return false;
        if (kind == REC_END) return r.at_end();
    }
}

StreamReader::StreamReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
    Cursor end;
    if (!next_of_kind(end, REC_END)) return;
    ByteReader r(bytes_.data() + end.at + 1, bytes_.size() - end.at - 1);
    polls_after_ = r.varint();
    no_answers_after_ = r.varint();
}

// Moves c to the next record of `kind` at or after c.at; false when the end comes first.
bool StreamReader::next_of_kind(Cursor& c, uint8_t kind) const {
    ByteReader r(bytes_.data(), bytes_.size());
    r.take(c.at);
    for (;;) {
        size_t start = r.offset();
        uint8_t k;
        if (!skip_record(r, &k)) return false;
        if (k == kind) {
            c.at = start;
            return true;
        }
        if (k == REC_END) {
            c.at = start;
            return false;
        }
    }
}

// A reader over the record at c.at, past its tag; c.at moves past the record.
namespace {
ByteReader open_record(const std::vector<uint8_t>& bytes, size_t* at) {
    ByteReader whole(bytes.data(), bytes.size());
    whole.take(*at);
    uint8_t kind;
    skip_record(whole, &kind);
    ByteReader r(bytes.data() + *at + 1, whole.offset() - *at - 1);
    *at = whole.offset();
    return r;
}
}  // namespace

bool StreamReader::clock(uint32_t* value) {
    if (clock_.left == 0) {
        if (!next_of_kind(clock_, REC_CLOCK)) return false;
        ByteReader r = open_record(bytes_, &clock_.at);
        clock_value_ += static_cast<uint32_t>(r.signed_varint());
        clock_.left = r.varint();
    }
    --clock_.left;
    *value = clock_value_;
    return true;
}

bool StreamReader::wall(int64_t* seconds) {
    if (!next_of_kind(wall_, REC_WALL)) return false;
    ByteReader r = open_record(bytes_, &wall_.at);
    *seconds = r.signed_varint();
    return true;
}

// Polls and "is an event waiting?" answers are recorded only when they found something,
// with the count of empty ones before; the empty ones after the last are counted in the
// end record. The count before the record at the cursor is taken into `left` when the
// cursor first looks at it (`loaded`). `*hit` says whether this call is the recorded one.
bool StreamReader::take_counted(Cursor& c, uint8_t kind, uint64_t* after, bool* hit) {
    if (!c.loaded) {
        if (!next_of_kind(c, kind)) {
            if (*after == 0) return false;
            --*after;
            *hit = false;
            return true;
        }
        ByteReader r(bytes_.data() + c.at + 1, bytes_.size() - c.at - 1);
        c.left = r.varint();
        c.loaded = true;
    }
    if (c.left > 0) {
        --c.left;
        *hit = false;
        return true;
    }
    c.loaded = false;
    *hit = true;
    return true;
}

bool StreamReader::poll(InputRecord* event, bool* got) {
    if (!take_counted(poll_, REC_EVENT, &polls_after_, got)) return false;
    if (*got) {
        ByteReader r = open_record(bytes_, &poll_.at);
        r.varint();
        *event = read_event(r);
    }
    return true;
}

bool StreamReader::pending(bool* answer) {
    if (!take_counted(pending_, REC_PENDING, &no_answers_after_, answer)) return false;
    if (*answer) open_record(bytes_, &pending_.at);
    return true;
}

// The record at the peer cursor is loaded when a call first reaches it: its count of
// uneventful calls goes into `left`, its outcome into peer_what_.
bool StreamReader::next_peer_call(uint8_t* what) {
    if (!peer_.loaded) {
        if (!next_of_kind(peer_, REC_PEER)) return false;
        ByteReader r(bytes_.data() + peer_.at + 1, bytes_.size() - peer_.at - 1);
        peer_.left = r.varint();
        peer_what_ = r.byte();
        peer_.loaded = true;
    }
    if (peer_.left > 0) {
        if (--peer_.left == 0 && peer_what_ == PEER_QUIET_ONLY) consume_peer_record();
        *what = PEER_QUIET_ONLY;
        return true;
    }
    *what = peer_what_;
    return true;
}

// A reader over the loaded peer record's contents, past its count and outcome.
ByteReader StreamReader::peer_contents() const {
    ByteReader r(bytes_.data() + peer_.at + 1, bytes_.size() - peer_.at - 1);
    r.varint();
    r.byte();
    return r;
}

void StreamReader::consume_peer_record() {
    open_record(bytes_, &peer_.at);
    peer_.loaded = false;
    peer_offset_ = 0;
}

bool StreamReader::peer_receive(uint8_t* bytes, size_t max, PeerAnswer* answer) {
    uint8_t what;
    if (!next_peer_call(&what)) return false;
    *answer = PeerAnswer();
    if (what == PEER_QUIET_ONLY) return true;
    if (what == PEER_SEND_FAILED) return false;  // recorded as a send
    ByteReader r = peer_contents();
    if (what == PEER_RECEIVE_FAILED) {
        answer->failed = true;
        answer->why = r.string(MAX_PEER_WHY);
        consume_peer_record();
        return true;
    }
    uint64_t n = r.varint();
    const uint8_t* p = r.take(n);
    size_t give = static_cast<size_t>(n) - peer_offset_;
    if (give > max) give = max;
    for (size_t i = 0; i < give; i++) bytes[i] = p[peer_offset_ + i];
    peer_offset_ += give;
    if (peer_offset_ == n) consume_peer_record();
    answer->count = give;
    return true;
}

bool StreamReader::peer_send(PeerAnswer* answer) {
    uint8_t what;
    if (!next_peer_call(&what)) return false;
    *answer = PeerAnswer();
    if (what == PEER_QUIET_ONLY) return true;
    if (what != PEER_SEND_FAILED || peer_offset_ != 0) return false;  // recorded as a receive
    answer->failed = true;
    answer->why = peer_contents().string(MAX_PEER_WHY);
    consume_peer_record();
    return true;
}

// Passes after the last record drew nothing; they are not counted, since the other kinds
// already tell where the run ends.
void StreamReader::flame(uint64_t* draws) {
    *draws = 0;
    if (!flame_.loaded) {
        if (!next_of_kind(flame_, REC_FLAME)) return;
        ByteReader r(bytes_.data() + flame_.at + 1, bytes_.size() - flame_.at - 1);
        flame_.left = r.varint();
        flame_.loaded = true;
    }
    if (flame_.left > 0) {
        --flame_.left;
        return;
    }
    ByteReader r = open_record(bytes_, &flame_.at);
    r.varint();
    *draws = r.varint();
    flame_.loaded = false;
}

bool StreamReader::finished() const {
    if (clock_.left || poll_.loaded || pending_.loaded || peer_.loaded || flame_.loaded ||
        polls_after_ || no_answers_after_)
        return false;
    Cursor c = clock_, w = wall_, e = poll_, p = pending_, q = peer_, f = flame_;
    return !next_of_kind(c, REC_CLOCK) && !next_of_kind(w, REC_WALL) &&
           !next_of_kind(e, REC_EVENT) && !next_of_kind(p, REC_PENDING) &&
           !next_of_kind(q, REC_PEER) && !next_of_kind(f, REC_FLAME);
}
