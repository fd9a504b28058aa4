// The opening exchange against a scripted peer whose answers wait in a socketpair.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "core/clock.h"
#include "net/socket_io.h"
#include "net/handshake.h"
#include "peer_socket.h"
#include "support.h"
#include "net/wire.h"

namespace {

// Our side of the exchange: the first four values are what goes out as settings (colors 7, shapes
// 9, power pieces 1, double difficulty 0, matching settings_bytes(7, 9, 1, 0) and the "(7/6)" and
// "(9/10)" messages), and the last three are our introduction (level 4, style 2, name "Ann"), as
// the expected bytes of the agreement test show.
const HandshakeSettings ours{7, 9, 1, 0, 4, 2, "Ann"};

// Puts the four settings as 32-bit values in the order the exchange compares them; the mismatch
// test counts how many of ours went out before the first difference, so this order must match the
// handshake's.
std::vector<uint8_t> settings_bytes(int32_t colors, int32_t shapes, int32_t power, int32_t dd) {
    std::vector<uint8_t> out;
    for (int32_t v : {colors, shapes, power, dd}) put_int32(&out, v);
    return out;
}

// The peer is scripted, not reactive: each test queues all of its answers with peer_writes before
// calling run, which drives the exchange on our end of the socketpair, fds[0].
class Handshake : public TimedPeerSocketTest {
protected:
    HandshakeOutcome run(PeerIntroduction* theirs) {
        PeerConnection conn(fds[0]);
        return exchange_handshake(conn, ours, theirs);
    }
};

}  // namespace

TEST_F(Handshake, AgreementExchangesLevelsStylesAndNames) {
    // Settings equal to ours, so the exchange goes on to the introductions.
    peer_writes(settings_bytes(7, 9, 1, 0));
    // Names go as their UTF-8 bytes, inner spaces and all.
    peer_writes(encode_introduction(-3, 11, "Bo b \xC5\x81ukasz \xE5\xB0\x8F"));
    PeerIntroduction theirs;
    HandshakeOutcome out = run(&theirs);
    EXPECT_EQ(out.kind, HandshakeOutcome::Agreed) << out.message;
    EXPECT_EQ(theirs.level, -3);
    EXPECT_EQ(theirs.style_index, 11);
    EXPECT_EQ(theirs.name, "Bo b \xC5\x81ukasz \xE5\xB0\x8F");
    // We send all four settings before our introduction, so the bytes we wrote are exactly these
    // two encodings back to back.
    std::vector<uint8_t> expected = settings_bytes(7, 9, 1, 0);
    std::vector<uint8_t> intro = encode_introduction(4, 2, "Ann");
    expected.insert(expected.end(), intro.begin(), intro.end());
    EXPECT_EQ(what_we_sent(), expected);
}

// The exchange stops sending at the first differing value: with shapes 10 against our 9, we have
// sent colors and shapes, two values, and nothing after them.
TEST_F(Handshake, EachMismatchIsNamedAndEndsTheExchange) {
    struct Case {
        std::vector<uint8_t> theirs;
        const char* message;
        size_t values_we_sent;
    } cases[] = {
        {settings_bytes(6, 9, 1, 0), "The # of colors in your styles are not equal. (7/6)", 1},
        {settings_bytes(7, 10, 1, 0), "The # of shapes in your styles are not equal. (9/10)", 2},
        {settings_bytes(7, 9, 0, 0), "You must both agree on whether to use Power Pieces", 3},
        {settings_bytes(7, 9, 1, 1), "You must both agree on Double Difficulty", 4},
    };
    for (const Case& c : cases) {
        // Tearing down and setting up again gives each case a fresh socketpair, so bytes left over
        // from one case cannot be read by the next.
        TearDown();
        SetUp();
        peer_writes(c.theirs);
        PeerIntroduction theirs;
        HandshakeOutcome out = run(&theirs);
        EXPECT_EQ(out.kind, HandshakeOutcome::Mismatch);
        EXPECT_EQ(out.message, c.message);
        // Each settings value is a 32-bit number, so two values sent is 8 bytes.
        EXPECT_EQ(what_we_sent().size(), 4 * c.values_we_sent) << c.message;
    }
}

// The name length is checked against the bound of 1000 before any name byte is read, and a name
// shorter than announced fails as a closed connection.
TEST_F(Handshake, BrokenOrShortPeersAreNetworkErrors) {
    struct Case {
        int32_t name_length;
        bool hang_up;
        const char* message;
    } cases[] = {
        {-1, false, "the other player's name is -1 bytes long (at most 1000)"},
        {1001, false, "the other player's name is 1001 bytes long (at most 1000)"},
        {INT32_MAX, false, "the other player's name is 2147483647 bytes long (at most 1000)"},
        {5, true, "the other player closed the connection"},  // name cut short
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        peer_writes(settings_bytes(7, 9, 1, 0));
        std::vector<uint8_t> intro;
        // An introduction of level 1, style 0 and the length under test, followed by one name
        // byte; with length 5 the other four bytes never come.
        for (int32_t v : {1, 0, c.name_length}) put_int32(&intro, v);
        intro.push_back('x');
        peer_writes(intro);
        // Closing the peer's end makes our reads see end of file; opening /dev/null keeps fds[1]
        // an open descriptor for the next teardown.
        if (c.hang_up) {
            close(fds[1]);
            fds[1] = open("/dev/null", O_RDONLY);
        }
        PeerIntroduction theirs;
        HandshakeOutcome out = run(&theirs);
        EXPECT_EQ(out.kind, HandshakeOutcome::NetworkError);
        EXPECT_EQ(out.message, c.message);
        // On any of these errors the name is left empty, not filled with the bytes that did
        // arrive.
        EXPECT_TRUE(theirs.name.empty());
    }
}

// Any 32-bit level may be announced; it is played within the range of our own levels, so
// the level changes after each game cannot overflow.
TEST_F(Handshake, AnnouncedLevelIsKeptWithinOurRange) {
    // Pairs of announced and played level: the extremes become plus or minus PEER_LEVEL_LIMIT,
    // 1000 becomes 999, and 999 and -999 pass unchanged.
    const std::pair<int32_t, int32_t> cases[] = {
        {INT32_MAX, PEER_LEVEL_LIMIT},
        {INT32_MIN, -PEER_LEVEL_LIMIT},
        {1000, 999},
        {999, 999},
        {-999, -999},
    };
    for (auto [announced, played] : cases) {
        TearDown();
        SetUp();
        peer_writes(settings_bytes(7, 9, 1, 0));
        peer_writes(encode_introduction(announced, 0, "Wide"));
        PeerIntroduction theirs;
        testing::internal::CaptureStdout();
        HandshakeOutcome out = run(&theirs);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.kind, HandshakeOutcome::Agreed) << out.message;
        EXPECT_EQ(theirs.level, played) << announced;
        // The log line "is played as" appears exactly when the level had to be changed.
        EXPECT_EQ(log.find("is played as") != std::string::npos, announced != played) << log;
    }
}

namespace {

// A peer whose bytes come when the fake clock reaches their time, with no socket.
struct TimedBytes {
    // Fake-clock time from which this piece may be received.
    uint32_t at;
    std::vector<uint8_t> bytes;
};
// Queue of pieces still to deliver, consumed from the front.
std::vector<TimedBytes> timed_peer;

// Reports no bytes until the fake clock reaches the front piece's time, then hands out at most max
// of its bytes, removing them and dropping the piece once it is empty, so a piece larger than max
// arrives over several calls.
long timed_receive(int, uint8_t* into, size_t max, std::string*) {
    if (timed_peer.empty() || FakeClock::now < timed_peer.front().at) return 0;
    std::vector<uint8_t>& b = timed_peer.front().bytes;
    const size_t n = std::min(max, b.size());
    std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n), into);
    b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    if (b.empty()) timed_peer.erase(timed_peer.begin());
    return static_cast<long>(n);
}

}  // namespace

// A peer that spaces its answers within each value's own timeout still gets the whole
// exchange only HANDSHAKE_TIMEOUT_MS; one that is merely slow once gets through.
TEST_F(Handshake, TheWholeExchangeHasOneDeadline) {
    // The peer's whole side: 16 bytes of settings, then the 12-byte header and 4-byte name of its
    // introduction, 32 bytes in all.
    std::vector<uint8_t> all = settings_bytes(7, 9, 1, 0);
    const std::vector<uint8_t> intro = encode_introduction(1, 0, "Drip");
    all.insert(all.end(), intro.begin(), intro.end());
    struct Case {
        const char* what;
        uint32_t every_ms;  // the peer's pieces come this far apart ...
        size_t piece;       // ... this many bytes each
        bool agreed;
    } cases[] = {
        {"a byte every 2 s", 2000, 1, false},
        {"a value every 14 s", 14000, 4, false},
        {"all after a stall of 5 s", 5000, all.size(), true},
    };
    for (const Case& c : cases) {
        const uint32_t start = FakeClock::now;
        timed_peer.clear();
        // Piece k (from 0) is due at start + (k + 1) * every_ms: a byte every 2 s gives 32 pieces
        // with the last at 64000 ms, a value every 14 s gives 8 with the last at 112000 ms, and
        // the stall gives one piece at 5000 ms.
        for (size_t at = 0; at < all.size(); at += c.piece)
            timed_peer.push_back(
                {start + static_cast<uint32_t>(at / c.piece + 1) * c.every_ms,
                 {all.begin() + static_cast<std::ptrdiff_t>(at),
                  all.begin() + static_cast<std::ptrdiff_t>(std::min(at + c.piece, all.size()))}});
        // Replaces socket reads with the timed peer and sends with a stub that always succeeds;
        // reset right after, so later tests use real sockets again.
        set_socket_io(
            {timed_receive, [](int, const uint8_t*, size_t, std::string*) { return true; }});
        PeerConnection conn(-1);
        PeerIntroduction theirs;
        const HandshakeOutcome out = exchange_handshake(conn, ours, &theirs);
        reset_socket_io();
        // Measured on the fake clock, so the failing cases must stop within 10 ms after the one
        // deadline rather than after the last piece.
        const uint32_t took = FakeClock::now - start;
        if (c.agreed) {
            EXPECT_EQ(out.kind, HandshakeOutcome::Agreed) << c.what << ": " << out.message;
            continue;
        }
        EXPECT_EQ(out.kind, HandshakeOutcome::NetworkError) << c.what;
        EXPECT_EQ(out.message, "the other player's answers came too slowly") << c.what;
        EXPECT_GE(took, HANDSHAKE_TIMEOUT_MS) << c.what;
        EXPECT_LT(took, HANDSHAKE_TIMEOUT_MS + 10) << c.what;
    }
}
