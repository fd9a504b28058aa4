#include <gtest/gtest.h>

#include "journal/journal.h"
#include "journal/stream.h"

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
        {"a failed send", [](StreamWriter& w, const uint8_t&) { w.peer_failed(true, "x"); },
         false},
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
