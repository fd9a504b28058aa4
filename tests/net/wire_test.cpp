// The wire format on its own: numbers, messages, whole-message framing, broken input.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "net/wire.h"

// Numbers are 32-bit little-endian; the two markers are each four ASCII bytes read as such a
// number.
TEST(Wire, NumbersAreLittleEndianTwosComplement) {
    struct Case {
        int32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {1, {1, 0, 0, 0}},
        {0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {-1, {0xff, 0xff, 0xff, 0xff}},
        {INT32_MIN, {0, 0, 0, 0x80}},
        {SYNC_SERVER_MARKER, {'C', 'N', 'Y', 'S'}},
        {SYNC_CLIENT_MARKER, {'Y', 'A', 'K', 'O'}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        put_int32(&out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
        EXPECT_EQ(get_int32(c.bytes.data()), c.value);
    }
}

// A board is 'c' and the raw cells, a score is 's' and a 32-bit number (300 is 0x12c), other codes
// are one byte, and an introduction is level, style and name length followed by the name's bytes
// with no terminator.
TEST(Wire, EncodesEveryMessage) {
    const uint8_t cells[3] = {0, 1, 255};
    EXPECT_EQ(encode_board(cells, 3), (std::vector<uint8_t>{'c', 0, 1, 255}));
    EXPECT_EQ(encode_score(300), (std::vector<uint8_t>{'s', 0x2c, 0x01, 0, 0}));
    EXPECT_EQ(encode_code(MSG_BLANK), std::vector<uint8_t>{'b'});
    EXPECT_EQ(encode_code(MSG_GARBAGE), std::vector<uint8_t>{'g'});
    EXPECT_EQ(encode_code(MSG_PAUSE), std::vector<uint8_t>{'p'});
    EXPECT_EQ(encode_code(MSG_RESULT_LOST), std::vector<uint8_t>{2});
    EXPECT_EQ(encode_introduction(7, 2, "Ann"),
              (std::vector<uint8_t>{7, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'A', 'n', 'n'}));
}

// The stream is a 7-byte board (code and 6 cells), a 5-byte score and three one-byte codes; the
// board's cell count is not in the data but passed in, here 6.
TEST(Wire, DecodesOnlyWholeMessagesAndSeveralInARow) {
    std::vector<uint8_t> stream = encode_board(std::vector<uint8_t>(6, 3).data(), 6);
    for (auto part :
         {encode_score(-5), encode_code('x'), encode_code(MSG_BLANK), encode_code(MSG_RESULT_WON)})
        stream.insert(stream.end(), part.begin(), part.end());

    // Every proper prefix of the first message is incomplete.
    PeerMessage m;
    for (size_t n = 0; n < 7; n++) EXPECT_EQ(decode_message(stream.data(), n, 6, &m), 0u) << n;
    // A score needs 5 bytes, so 4 are not enough.
    EXPECT_EQ(decode_message(stream.data() + 7, 4, 6, &m), 0u) << "score without all its bytes";

    std::vector<uint8_t> codes;
    size_t at = 0;
    // Zero means no whole message is left, which ends the loop; a board's cells point into the
    // input rather than into a copy.
    while (size_t n = decode_message(stream.data() + at, stream.size() - at, 6, &m)) {
        codes.push_back(m.code);
        if (m.code == MSG_BOARD) {
            EXPECT_EQ(m.cell_count, 6u);
            EXPECT_EQ(m.cells, stream.data() + at + 1);
        }
        if (m.code == MSG_SCORE) {
            EXPECT_EQ(m.score, -5);
        }
        at += n;
    }
    EXPECT_EQ(at, stream.size());
    EXPECT_EQ(codes, (std::vector<uint8_t>{'c', 's', 'x', 'b', 0}));
    // 0 and 2 are result codes and 3 is not.
    EXPECT_TRUE(is_result_code(0) && is_result_code(2) && !is_result_code(3));
}

// Lengths from 0 to 1000 are accepted, negatives and anything above 1000 refused.
TEST(Wire, NameLengthsFromAPeerAreBounded) {
    for (int32_t n : {0, 1, 1000}) EXPECT_TRUE(name_length_acceptable(n)) << n;
    for (int32_t n : {-1, 1001, INT32_MAX, INT32_MIN}) EXPECT_FALSE(name_length_acceptable(n)) << n;
}

// Arbitrary bytes never make the decoder read past its input or stall.
TEST(Wire, RandomBytesAlwaysDecodeForwardWithinBounds) {
    // A fixed seed makes every run see the same 2000 inputs.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; round++) {
        std::vector<uint8_t> bytes(rng() % 300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        // A copy of exactly the right size lets the address sanitizer see any overread.
        std::vector<uint8_t> exact(bytes);
        size_t at = 0;
        PeerMessage m;
        // With 200 cells a board takes 201 bytes, so an unfinished board can leave at most 200
        // undecoded bytes, which the check after the loop allows.
        while (size_t n = decode_message(exact.data() + at, exact.size() - at, 200, &m)) {
            ASSERT_LE(at + n, exact.size());
            at += n;
        }
        EXPECT_LT(exact.size() - at, 201u) << "only an incomplete tail may be left";
    }
}
