/*
 * Stores a Journal as a 16-byte prefix followed by a zlib-compressed body. The prefix holds a
 * magic tag, the body length and the CRC-32 of the body, both as little-endian 32-bit values.
 * body_of writes the header fields, the input stream and the game outcomes in a fixed order, and
 * read_body reads them back in that same order, bounding every count and integer. parse_journal
 * checks the size and the magic, inflates exactly the declared length, compares the checksum,
 * reads the body and then checks the input records; it writes `*out` only when all of these pass.
 * board_checksum is a separate per-byte hash over board cells.
 */
#include "journal/journal.h"

#include <zlib.h>

#include <cstring>

#include "journal/stream.h"
#include "journal/varint.h"

namespace {

const char kMagic[8] = {'O', 'B', 'R', 'I', 'X', 'J', 'N', 'L'};
// The magic is 8 bytes, then 4 for the length and 4 for the CRC, 16 in all.
constexpr size_t PREFIX_BYTES = sizeof kMagic + 8;  // magic, body length, body CRC

// Bounds on the header's parts, far above anything real.
constexpr uint64_t MAX_TEXT = 1u << 20;
constexpr uint64_t MAX_NAME = 4096;
constexpr uint64_t MAX_OPTIONS = 64;
constexpr uint64_t MAX_STYLES = 1024;
constexpr uint64_t MAX_GAMES = 1u << 20;
// read_int passes these as the bounds, so a stored value outside int32 is never cast down.
constexpr int64_t INT32_LO = INT32_MIN, INT32_HI = INT32_MAX;

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first: 0x11223344 is written as 44 33 22 11, matching get_u32.
    for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put_player(std::vector<uint8_t>& out, const JournalPlayer& p) {
    put_string(out, p.name);
    put_signed(out, p.level);
    put_string(out, p.computer);
    put_signed(out, p.delay_factor);
}

// read_body must read these fields in exactly this order, so any field added here needs the same
// place there.
std::vector<uint8_t> body_of(const Journal& j) {
    const JournalHeader& h = j.header;
    std::vector<uint8_t> out;
    put_string(out, h.version);
    put_varint(out, h.rules);
    put_signed(out, h.game_type);
    put_varint(out, h.options.size());
    for (int32_t o : h.options) put_signed(out, o);
    put_string(out, h.piece_style);
    put_varint(out, h.color_styles.size());
    for (const JournalColorStyle& c : h.color_styles) {
        put_string(out, c.name);
        put_signed(out, c.num_color);
        put_signed(out, c.tile_w);
        put_signed(out, c.tile_h);
    }
    put_signed(out, h.color_choice);
    put_string(out, h.sound_style);
    put_player(out, h.players[0]);
    put_player(out, h.players[1]);
    put_signed(out, h.network_role);
    put_varint(out, h.random_state);
    put_varint(out, j.stream.size());
    out.insert(out.end(), j.stream.begin(), j.stream.end());
    put_varint(out, j.games.size());
    for (const GameOutcome& g : j.games) {
        for (int i = 0; i < 2; i++) put_signed(out, g.result[i]);
        for (int i = 0; i < 2; i++) put_signed(out, g.score[i]);
        put_varint(out, g.boards);
    }
    // This is written last: read_body takes a body that ends before this field as raw_keys.
    put_varint(out, static_cast<uint32_t>(h.input));
    return out;
}

// The reader is asked for a value within int32 range, so the cast cannot wrap.
int32_t read_int(ByteReader& r) { return static_cast<int32_t>(r.ranged(INT32_LO, INT32_HI)); }

void read_player(ByteReader& r, JournalPlayer* p) {
    p->name = r.string(MAX_NAME);
    p->level = read_int(r);
    p->computer = r.string(MAX_NAME);
    p->delay_factor = read_int(r);
}

bool read_body(ByteReader& r, Journal* j) {
    JournalHeader& h = j->header;
    h.version = r.string(MAX_NAME);
    h.rules = static_cast<uint32_t>(r.count(UINT32_MAX));
    h.game_type = read_int(r);
    // Each count is read against its MAX_ bound before a resize, so a damaged count cannot ask for
    // a huge vector.
    h.options.resize(r.count(MAX_OPTIONS));
    for (int32_t& o : h.options) o = read_int(r);
    h.piece_style = r.string(MAX_TEXT);
    h.color_styles.resize(r.count(MAX_STYLES));
    for (JournalColorStyle& c : h.color_styles) {
        c.name = r.string(MAX_NAME);
        c.num_color = read_int(r);
        c.tile_w = read_int(r);
        c.tile_h = read_int(r);
    }
    h.color_choice = read_int(r);
    h.sound_style = r.string(MAX_NAME);
    read_player(r, &h.players[0]);
    read_player(r, &h.players[1]);
    h.network_role = read_int(r);
    h.random_state = static_cast<uint32_t>(r.count(UINT32_MAX));
    uint64_t n = r.varint();
    const uint8_t* stream = r.take(n);
    // A null from take ends the read when the declared stream length runs past the body.
    if (!stream) return false;
    j->stream.assign(stream, stream + n);
    j->games.resize(r.count(MAX_GAMES));
    for (GameOutcome& g : j->games) {
        for (int i = 0; i < 2; i++) g.result[i] = read_int(r);
        for (int i = 0; i < 2; i++) g.score[i] = read_int(r);
        g.boards = static_cast<uint32_t>(r.count(UINT32_MAX));
    }
    h.input =
        r.at_end()
            ? JournalInput::raw_keys
            : static_cast<JournalInput>(r.count(static_cast<uint32_t>(JournalInput::actions)));
    // The body must be consumed exactly: leftover bytes fail the read just as a short body does.
    return r.ok() && r.at_end();
}

// Inflates exactly `expected` bytes; output grows only as real data arrives, so a lying
// length cannot make us allocate it up front.
bool inflate_body(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>* out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc == Z_OK) {
        size_t have = out->size();
        size_t chunk = 64 * 1024;
        // Output is requested up to expected+1 bytes, so a stream that inflates to more than
        // declared is caught. With an expected length of 100000, the first chunk is 65536 and the
        // second is 100001-65536 = 34465.
        if (have + chunk > expected + 1) chunk = expected + 1 - have;
        // Chunk is 0 only once expected+1 bytes have arrived, which is already too many.
        if (chunk == 0) break;
        out->resize(have + chunk);
        z.next_out = out->data() + have;
        z.avail_out = static_cast<uInt>(chunk);
        rc = inflate(&z, Z_NO_FLUSH);
        out->resize(have + chunk - z.avail_out);
    }
    // The inflate must have reached the end of the zlib stream, used every input byte and produced
    // exactly `expected` bytes.
    bool complete = rc == Z_STREAM_END && z.avail_in == 0 && out->size() == expected;
    inflateEnd(&z);
    return complete;
}

}  // namespace

std::vector<uint8_t> encode_journal(const Journal& journal) {
    std::vector<uint8_t> body = body_of(journal);
    // compressBound gives the worst-case packed size; the output is made that large and then
    // trimmed to what compress2 reports.
    uLongf packed_size = compressBound(body.size());
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put_u32(out, static_cast<uint32_t>(body.size()));
    put_u32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    out.resize(PREFIX_BYTES + packed_size);
    compress2(out.data() + PREFIX_BYTES, &packed_size, body.data(), body.size(), 6);
    out.resize(PREFIX_BYTES + packed_size);
    return out;
}

bool parse_journal(const uint8_t* data, size_t size, Journal* out, std::string* why) {
    auto refuse = [why](const char* reason) {
        *why = reason;
        return false;
    };
    // The size checks come before anything is read, so an oversized or short file is refused
    // without being inflated.
    if (size > MAX_JOURNAL_FILE_BYTES) return refuse("larger than any journal");
    if (size < PREFIX_BYTES || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return refuse("not a journal");
    const size_t body_size = get_u32(data + sizeof kMagic);
    const uint32_t body_crc = get_u32(data + sizeof kMagic + 4);
    // The declared length is capped before inflate_body uses it as its limit.
    if (body_size > MAX_JOURNAL_BODY_BYTES) return refuse("larger than any journal");
    std::vector<uint8_t> body;
    if (!inflate_body(data + PREFIX_BYTES, size - PREFIX_BYTES, body_size, &body))
        return refuse("damaged or truncated");
    if (crc32(0, body.data(), static_cast<uInt>(body.size())) != body_crc)
        return refuse("damaged (checksum differs)");
    Journal j;
    ByteReader r(body.data(), body.size());
    if (!read_body(r, &j)) return refuse("damaged (malformed contents)");
    // The input records are checked only after the header has been read in full.
    if (!stream_well_formed(j.stream)) return refuse("damaged (malformed input records)");
    *out = std::move(j);
    return true;
}

// Each byte is XORed in and then multiplied, with wrap-around in 32 bits. The hash is passed in,
// so boards can be chained. For one cell of 1 and a start of 0, the result is the multiplier
// itself.
uint32_t board_checksum(uint32_t hash, const uint8_t* cells, size_t count) {
    for (size_t i = 0; i < count; i++) {
        hash ^= cells[i];
        hash *= 16777619u;
    }
    return hash;
}
