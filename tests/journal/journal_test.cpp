#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

#include "journal/journal.h"
#include "journal/stream.h"
#include "journal/varint.h"

namespace {

Journal sample_journal() {
    Journal j;
    j.header.version = "9.9.9";
    j.header.game_type = 5;
    j.header.options = {32, 1, 0, 1, -1, 7};
    j.header.piece_style = "Tiny\n1\nXX\nXX\n";
    j.header.color_styles = {{"Plain", 6, 24, 24}, {"Other", 250, 16, 18}};
    j.header.color_choice = 1;
    j.header.sound_style = "Quiet";
    j.header.players[0] = {"Ann", 4, "", 0};
    j.header.players[1] = {"Bot", 4, "Velm", 30};
    j.header.network_role = 2;
    j.header.random_state = 0xDEADBEEF;
    StreamWriter w;
    w.clock_run(100, 3);
    for (uint32_t t : {101u, 4000000000u, 5u}) w.clock_run(t, 1);
    w.wall(-1234567890123LL);
    InputRecord key{2, 273, 64, 0};
    w.poll(nullptr);
    w.poll(&key);
    w.pending(false);
    w.pending(true);
    // The connection: nothing waiting, three bytes, a send that went through, a send and
    // a receive that failed, then one more quiet call.
    w.peer_quiet();
    const uint8_t bytes[] = {1, 2, 3};
    w.peer(bytes, 3);
    w.peer_quiet();
    w.peer_failed(true, "stopped reading");
    w.peer_failed(false, "closed");
    w.peer_quiet();
    w.poll(nullptr);
    w.pending(false);
    j.stream = w.finish();
    GameOutcome g;
    g.result[0] = 0;
    g.result[1] = 2;
    g.score[0] = 4711;
    g.score[1] = -3;
    g.boards = 0xFFFFFFFF;
    j.games = {g, GameOutcome{}};
    return j;
}

bool parse(const std::vector<uint8_t>& bytes, Journal* j, std::string* why) {
    return parse_journal(bytes.data(), bytes.size(), j, why);
}

// A journal file's body unpacked, and a body packed into a file as the writer packs it
// (magic word, length, CRC, zlib): bodies the writer would never make, correctly packed.
constexpr size_t kPrefix = 16;

std::vector<uint8_t> unpacked_body(const std::vector<uint8_t>& file) {
    uLongf size = 0;
    for (int i = 0; i < 4; i++) size |= static_cast<uLongf>(file[8 + i]) << (8 * i);
    std::vector<uint8_t> body(size);
    EXPECT_EQ(uncompress(body.data(), &size, file.data() + kPrefix, file.size() - kPrefix), Z_OK);
    return body;
}

std::vector<uint8_t> packed_file(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> file = encode_journal(Journal{});
    file.resize(8);  // the magic word
    const uint32_t size = static_cast<uint32_t>(body.size());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), size));
    for (uint32_t v : {size, crc})
        for (int i = 0; i < 4; i++) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    uLongf packed = compressBound(body.size());
    file.resize(kPrefix + packed);
    EXPECT_EQ(compress(file.data() + kPrefix, &packed, body.data(), body.size()), Z_OK);
    file.resize(kPrefix + packed);
    return file;
}

std::vector<uint8_t> varint_bytes(uint64_t v) {
    std::vector<uint8_t> out;
    put_varint(out, v);
    return out;
}

TEST(Journal, EverythingWrittenIsReadBack) {
    const Journal in = sample_journal();
    Journal out;
    std::string why;
    ASSERT_TRUE(parse(encode_journal(in), &out, &why)) << why;
    const JournalHeader &a = in.header, &b = out.header;
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.rules, b.rules);
    EXPECT_EQ(a.game_type, b.game_type);
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.piece_style, b.piece_style);
    ASSERT_EQ(b.color_styles.size(), 2u);
    EXPECT_EQ(b.color_styles[1].name, "Other");
    EXPECT_EQ(b.color_styles[1].num_color, 250);
    EXPECT_EQ(b.color_styles[1].tile_h, 18);
    EXPECT_EQ(a.color_choice, b.color_choice);
    EXPECT_EQ(a.sound_style, b.sound_style);
    EXPECT_EQ(b.players[1].computer, "Velm");
    EXPECT_EQ(b.players[1].delay_factor, 30);
    EXPECT_EQ(b.players[0].level, 4);
    EXPECT_EQ(a.network_role, b.network_role);
    EXPECT_EQ(a.random_state, b.random_state);
    EXPECT_EQ(in.stream, out.stream);
    EXPECT_EQ(in.games, out.games);
}

TEST(Journal, InputComesBackInTheOrderOfEachKind) {
    const Journal j = sample_journal();
    StreamReader r(j.stream);
    uint32_t t;
    for (uint32_t want : {100u, 100u, 100u, 101u, 4000000000u, 5u}) {
        ASSERT_TRUE(r.clock(&t));
        EXPECT_EQ(t, want);
    }
    EXPECT_FALSE(r.clock(&t)) << "one clock read more than was recorded";
    int64_t s;
    ASSERT_TRUE(r.wall(&s));
    EXPECT_EQ(s, -1234567890123LL);
    InputRecord e;
    bool got = true;
    ASSERT_TRUE(r.poll(&e, &got));
    EXPECT_FALSE(got);
    ASSERT_TRUE(r.poll(&e, &got));
    ASSERT_TRUE(got);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.a, 273u);
    EXPECT_EQ(e.b, 64u);
    ASSERT_TRUE(r.poll(&e, &got));
    EXPECT_FALSE(got) << "the empty poll after the last event";
    EXPECT_FALSE(r.poll(&e, &got));
    bool answer;
    for (bool want : {false, true, false}) {
        ASSERT_TRUE(r.pending(&answer));
        EXPECT_EQ(answer, want);
    }
    EXPECT_FALSE(r.pending(&answer));
    EXPECT_FALSE(r.finished()) << "peer bytes still unread";
    uint8_t buf[2];
    StreamReader::PeerAnswer a;
    ASSERT_TRUE(r.peer_receive(buf, 2, &a));
    EXPECT_EQ(a.count, 0u) << "nothing was waiting";
    EXPECT_FALSE(a.failed);
    ASSERT_TRUE(r.peer_receive(buf, 2, &a));
    EXPECT_EQ(a.count, 2u);
    ASSERT_TRUE(r.peer_receive(buf, 2, &a));
    ASSERT_EQ(a.count, 1u) << "the rest of the chunk";
    EXPECT_EQ(buf[0], 3);
    ASSERT_TRUE(r.peer_send(&a));
    EXPECT_FALSE(a.failed);
    ASSERT_TRUE(r.peer_send(&a));
    EXPECT_TRUE(a.failed);
    EXPECT_EQ(a.why, "stopped reading");
    ASSERT_TRUE(r.peer_receive(buf, 2, &a));
    EXPECT_TRUE(a.failed);
    EXPECT_EQ(a.why, "closed");
    EXPECT_FALSE(r.finished()) << "one quiet call still due";
    ASSERT_TRUE(r.peer_send(&a));
    EXPECT_FALSE(a.failed);
    EXPECT_FALSE(r.peer_send(&a)) << "one call more than was recorded";
    EXPECT_TRUE(r.finished());
}

// A run that sends where the journal received, or the other way round, has gone its own
// way: the reader says so instead of answering.
TEST(Journal, APeerCallOfTheOtherKindIsNoticed) {
    const uint8_t byte = 7;
    struct Case {
        const char* recorded;
        void (*record)(StreamWriter&, const uint8_t&);
        bool sending;
    } cases[] = {
        {"bytes received", [](StreamWriter& w, const uint8_t& b) { w.peer(&b, 1); }, true},
        {"a failed receive", [](StreamWriter& w, const uint8_t&) { w.peer_failed(false, "x"); },
         true},
        {"a failed send", [](StreamWriter& w, const uint8_t&) { w.peer_failed(true, "x"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        StreamWriter w;
        c.record(w, byte);
        const std::vector<uint8_t> stream = w.finish();
        ASSERT_TRUE(stream_well_formed(stream));
        StreamReader r(stream);
        StreamReader::PeerAnswer a;
        uint8_t buf[4];
        EXPECT_FALSE(c.sending ? r.peer_send(&a) : r.peer_receive(buf, sizeof buf, &a));
    }
}

TEST(Journal, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = encode_journal(sample_journal());
    Journal j;
    std::string why;
    for (size_t n = 0; n < bytes.size(); n++) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(parse(cut, &j, &why)) << "cut to " << n << " bytes";
    }
}

// A flipped bit is refused, unless it lies where the packing ignores it (the padding
// after deflate's last block): then the journal read is the very one written.
TEST(Journal, EveryFlippedByteIsRefusedOrChangesNothing) {
    const std::vector<uint8_t> bytes = encode_journal(sample_journal());
    Journal j;
    std::string why;
    int ignored = 0;
    for (size_t i = 0; i < bytes.size(); i++) {
        std::vector<uint8_t> bad = bytes;
        bad[i] ^= 0x10;
        if (!parse(bad, &j, &why)) continue;
        ++ignored;
        EXPECT_EQ(encode_journal(j), bytes) << "byte " << i << " changed what was read";
    }
    EXPECT_LE(ignored, 1);
}

TEST(Journal, WellPackedButMalformedContentsAreRefused) {
    // Bodies that pass the checksum but are not journals: the reader checks the contents
    // themselves, not only the packing.
    Journal j = sample_journal();
    std::string why;
    Journal out;
    j.stream.back() = 0x7F;  // a record of no known kind... at the end record's count
    j.stream.push_back(9);
    EXPECT_FALSE(parse(encode_journal(j), &out, &why));
    EXPECT_NE(why.find("damaged"), std::string::npos);
    j = sample_journal();
    j.stream.pop_back();  // the end record cut short
    EXPECT_FALSE(parse(encode_journal(j), &out, &why));
    j = sample_journal();
    j.stream.clear();
    EXPECT_FALSE(parse(encode_journal(j), &out, &why));
}

// Every number in a journal is a little-endian base-128 varint: seven bits a byte, the
// high bit set on every byte but the last.
TEST(Varint, ByteBoundariesEncodeAndReadBack) {
    const struct {
        uint64_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x01}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x80, 0x80, 0x01}},
        {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(varint_bytes(c.value), c.bytes);
        uint8_t buffer[10];
        EXPECT_EQ(std::vector<uint8_t>(buffer, put_varint(buffer, c.value)), c.bytes);
        ByteReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.varint(), c.value);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.at_end());
    }
}

// Nothing longer than a 64-bit number needs is read: not an eleventh byte, nor a tenth
// that carries bits past the 64th.
TEST(Varint, AnOverlongEncodingIsRefused) {
    const std::vector<uint8_t> cases[] = {
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        ByteReader r(bytes.data(), bytes.size());
        r.varint();
        EXPECT_FALSE(r.ok()) << bytes.size() << " bytes ending in " << int{bytes.back()};
    }
}

// The header's numbers are 32-bit: one past either end is damage, the ends themselves
// are read.
TEST(Journal, NumbersOutsideTheirBoundsAreRefusedAtBothEnds) {
    const struct {
        int32_t edge;
        int64_t beyond;
    } cases[] = {{INT32_MAX, int64_t{INT32_MAX} + 1}, {INT32_MIN, int64_t{INT32_MIN} - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        Journal j = sample_journal();
        j.header.game_type = c.edge;
        const std::vector<uint8_t> file = encode_journal(j);
        Journal out;
        std::string why;
        ASSERT_TRUE(parse(file, &out, &why)) << why;
        EXPECT_EQ(out.header.game_type, c.edge);
        // The same body with the number one past its end (the same length of varint).
        std::vector<uint8_t> body = unpacked_body(file);
        const std::vector<uint8_t> at_edge = varint_bytes(zigzag(c.edge));
        const std::vector<uint8_t> past = varint_bytes(zigzag(c.beyond));
        ASSERT_EQ(at_edge.size(), past.size());
        auto found = std::search(body.begin(), body.end(), at_edge.begin(), at_edge.end());
        ASSERT_NE(found, body.end());
        std::copy(past.begin(), past.end(), found);
        EXPECT_FALSE(parse(packed_file(body), &out, &why));
        EXPECT_EQ(why, "damaged (malformed contents)");
    }
    // Counts have a ceiling too: the settings are at most 64 numbers.
    for (size_t n : {64u, 65u}) {
        Journal j = sample_journal();
        j.header.options.assign(n, 1);
        Journal out;
        std::string why;
        EXPECT_EQ(parse(encode_journal(j), &out, &why), n == 64) << n << " settings";
    }
}

TEST(Journal, BytesAfterTheKindOfInputAreDamage) {
    std::vector<uint8_t> body = unpacked_body(encode_journal(sample_journal()));
    Journal out;
    std::string why;
    ASSERT_TRUE(parse(packed_file(body), &out, &why)) << "the body as written";
    body.push_back(0);
    EXPECT_FALSE(parse(packed_file(body), &out, &why));
    EXPECT_EQ(why, "damaged (malformed contents)");
}

// The kind of input closes the body: a journal of actions says so; one that ends after the
// games' outcomes was written before there were journals of actions, and holds raw keys.
TEST(Journal, AJournalSaysWhetherItHoldsActionsAndOlderOnesHoldRawKeys) {
    Journal j = sample_journal();
    ASSERT_EQ(j.header.input, JournalInput::actions) << "what a recording writes";
    std::vector<uint8_t> body = unpacked_body(encode_journal(j));
    ASSERT_EQ(body.back(), 1);
    const struct {
        uint8_t last;  // the body's last byte; none for a body of an older version
        bool read;
        JournalInput input;
    } cases[] = {{1, true, JournalInput::actions},
                 {0, true, JournalInput::raw_keys},
                 {2, false, JournalInput::raw_keys},
                 {0x80, false, JournalInput::raw_keys}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.last});
        body.back() = c.last;
        Journal out;
        std::string why;
        EXPECT_EQ(parse(packed_file(body), &out, &why), c.read) << why;
        if (c.read) {
            EXPECT_EQ(out.header.input, c.input);
        }
    }
    body.pop_back();
    Journal older;
    std::string why;
    ASSERT_TRUE(parse(packed_file(body), &older, &why)) << why;
    EXPECT_EQ(older.header.input, JournalInput::raw_keys);
    EXPECT_EQ(older.games, j.games);
}

// Input records made by hand: a tag, then its numbers. 1 is a clock run (the change of
// value, the count of reads), 6 the end record (two counts of empty polls and answers).
TEST(Journal, MalformedInputRecordsAreRefusedNotSkipped) {
    const struct {
        const char* what;
        std::vector<uint8_t> stream;
        bool well_formed;
    } cases[] = {
        {"one clock read of 5", {1, 10, 1, 6, 0, 0}, true},
        {"a clock run of no reads", {1, 10, 0, 6, 0, 0}, false},
        {"tag 0", {0, 6, 0, 0}, false},
        {"tag 7", {7, 6, 0, 0}, false},
        {"tag 255", {1, 10, 1, 255, 6, 0, 0}, false},
        {"no end record", {1, 10, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stream_well_formed(c.stream), c.well_formed) << c.what;
        Journal j = sample_journal();
        j.stream = c.stream;
        Journal out;
        std::string why;
        EXPECT_EQ(parse(encode_journal(j), &out, &why), c.well_formed) << c.what;
    }
}

TEST(Journal, ALyingLengthOrAHugeFileIsRefusedWithoutAllocatingIt) {
    std::vector<uint8_t> bytes = encode_journal(sample_journal());
    Journal j;
    std::string why;
    std::vector<uint8_t> lying = bytes;
    lying[8] = lying[9] = lying[10] = 0xFF;
    lying[11] = 0x0F;  // claims 256 MB of body
    EXPECT_FALSE(parse(lying, &j, &why));
    std::vector<uint8_t> huge(MAX_JOURNAL_FILE_BYTES + 1, 0);
    EXPECT_FALSE(parse(huge, &j, &why));
    EXPECT_EQ(why, "larger than any journal");
}

}  // namespace
