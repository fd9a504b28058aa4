// The connection's bounded reads and writes over a socketpair, timed by the fake clock.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/clock.h"
#include "net/connection.h"
#include "net/socket_io.h"
#include "peer_socket.h"
#include "support.h"
#include "net/wire.h"

namespace {

class Connection : public TimedPeerSocketTest {};

}  // namespace

TEST_F(Connection, ReadsWholeValuesFromPiecesAndKeepsWhatFollows) {
    PeerConnection conn(fds[0]);
    // The peer's bytes arrive in pieces while we wait.
    static std::vector<std::vector<uint8_t>> pieces;
    static int peer;
    pieces = {{0x2a, 0}, {0, 0, 'x'}};
    peer = fds[1];
    set_clock_hooks({[] { return FakeClock::now; },
                     [](uint32_t ms) {
                         FakeClock::now += ms;
                         if (pieces.empty()) return;
                         ssize_t n = write(peer, pieces.front().data(), pieces.front().size());
                         (void)n;
                         pieces.erase(pieces.begin());
                     },
                     nullptr});
    int32_t v = 0;
    EXPECT_EQ(conn.read_int32(&v, 1000), PeerConnection::Wait::Done);
    EXPECT_EQ(v, 42);
    // The byte after the number stays for whoever reads next.
    ASSERT_TRUE(conn.receive_pending());
    ASSERT_EQ(conn.buffered_size(), 1u);
    EXPECT_EQ(conn.buffered()[0], 'x');
}

namespace {

// A message of the peer split across two receives, at every offset: the first piece now,
// the rest a few milliseconds later, and what follows the message after it.
std::vector<uint8_t> first_piece, second_piece;
uint32_t second_piece_at;

long split_receive(int, uint8_t* into, size_t max, std::string*) {
    std::vector<uint8_t>& piece = !first_piece.empty() ? first_piece : second_piece;
    if (&piece == &second_piece && FakeClock::now < second_piece_at) return 0;
    const size_t n = std::min(max, piece.size());
    std::copy(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n), into);
    piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

}  // namespace

TEST_F(Connection, AMessageSplitAnywhereIsReadWhole) {
    std::vector<uint8_t> message(201);
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 5 + 1);
    set_socket_io({split_receive, nullptr});
    for (size_t length : {size_t{4}, message.size()}) {
        for (size_t cut = 1; cut < length; ++cut) {
            first_piece.assign(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(cut));
            second_piece.assign(message.begin() + static_cast<std::ptrdiff_t>(cut),
                                message.begin() + static_cast<std::ptrdiff_t>(length));
            second_piece.push_back('x');  // the next message's first byte
            second_piece_at = FakeClock::now + 5;
            PeerConnection conn(-1);
            std::vector<uint8_t> got(length);
            ASSERT_EQ(conn.read_bytes(got.data(), length, 1000), PeerConnection::Wait::Done)
                << length << " cut at " << cut;
            ASSERT_TRUE(std::equal(got.begin(), got.end(), message.begin()))
                << length << " cut at " << cut;
            ASSERT_TRUE(conn.receive_pending());
            ASSERT_EQ(conn.buffered_size(), 1u) << length << " cut at " << cut;
            EXPECT_EQ(conn.buffered()[0], 'x');
        }
    }
    reset_socket_io();
}

TEST_F(Connection, ASilentPeerTimesOutAndAClosedOneFailsAtOnce) {
    PeerConnection conn(fds[0]);
    uint32_t start = FakeClock::now;
    int32_t v;
    EXPECT_EQ(conn.read_int32(&v, EXCHANGE_TIMEOUT_MS), PeerConnection::Wait::Failed);
    EXPECT_GE(FakeClock::now - start, EXCHANGE_TIMEOUT_MS);
    EXPECT_LT(FakeClock::now - start, EXCHANGE_TIMEOUT_MS + 10);
    EXPECT_EQ(conn.error(), "the other player did not answer");
    EXPECT_FALSE(conn.is_open());

    int more[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, more), 0);
    PeerConnection second(more[0]);
    ssize_t n = write(more[1], "\x01\x02", 2);
    ASSERT_EQ(n, 2);
    close(more[1]);
    start = FakeClock::now;
    EXPECT_EQ(second.read_int32(&v, EXCHANGE_TIMEOUT_MS), PeerConnection::Wait::Failed);
    EXPECT_EQ(FakeClock::now, start) << "end of stream is not waited for";
    EXPECT_EQ(second.error(), "the other player closed the connection");

    // Sending to a peer that has gone fails instead of raising SIGPIPE.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, more), 0);
    PeerConnection third(more[0]);
    close(more[1]);
    EXPECT_FALSE(third.send_int32(1));
    EXPECT_EQ(third.error(), "the other player closed the connection");
}

TEST_F(Connection, AWaitCanBeCancelled) {
    PeerConnection conn(fds[0]);
    int asked = 0;
    int32_t v;
    EXPECT_EQ(conn.read_int32(&v, EXCHANGE_TIMEOUT_MS, [&] { return ++asked < 3; }),
              PeerConnection::Wait::Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(conn.is_open());
}

TEST_F(Connection, APeerThatStopsReadingEndsTheSend) {
    PeerConnection conn(fds[0], 100);
    std::vector<uint8_t> big(64 * 1024, 'c');
    bool sent = true;
    // The peer reads nothing: the socket buffers fill, then a send times out.
    for (int i = 0; i < 100 && sent; i++) sent = conn.send_bytes(big);
    EXPECT_FALSE(sent);
    EXPECT_EQ(conn.error(), "the other player stopped reading");
    EXPECT_FALSE(conn.is_open());
}

// A flood is taken no further than 64 KiB ahead of its reader, however often the
// connection is asked to receive; what the reader takes lets the rest in, in order.
TEST_F(Connection, ReceivingStaysABoundedWayAheadOfTheReader) {
    PeerConnection conn(fds[0]);
    std::vector<uint8_t> flood(1024 * 1024);
    for (size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<uint8_t>(i * 13);
    // Written from a second process so the writer never blocks this test.
    pid_t child = fork();
    if (child == 0) {
        size_t at = 0;
        while (at < flood.size()) {
            ssize_t n = write(fds[1], flood.data() + at, flood.size() - at);
            if (n < 0 && errno == EAGAIN)
                usleep(100);  // the peer's end does not block
            else if (n <= 0)
                _exit(1);
            else
                at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    size_t most = 0;
    size_t total = 0;
    for (int i = 0; i < 200000 && total < flood.size(); i++) {
        for (int unread = 0; unread < 20; unread++) ASSERT_TRUE(conn.receive_pending());
        if (conn.buffered_size() == 0) usleep(50);
        most = std::max(most, conn.buffered_size());
        const size_t n = std::min<size_t>(conn.buffered_size(), 1000);
        ASSERT_TRUE(std::equal(conn.buffered(), conn.buffered() + n, flood.begin() + total));
        total += n;
        conn.consume(n);
    }
    EXPECT_EQ(total, flood.size());
    EXPECT_LE(most, 64u * 1024);
    int status;
    waitpid(child, &status, 0);
}

// A flood of one-byte messages is consumed one message at a time: the unread bytes are
// seldom moved (a move per message made the flood quadratic), and what is left is always
// the peer's bytes in order.
TEST_F(Connection, ConsumingAMessageSeldomMovesTheRest) {
    PeerConnection conn(fds[0]);
    std::vector<uint8_t> flood(32 * 1024);
    for (size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(write(fds[1], flood.data(), flood.size()), static_cast<ssize_t>(flood.size()));
    size_t seen = 0, moves = 0;
    while (seen < flood.size()) {
        ASSERT_TRUE(conn.receive_pending());
        while (conn.buffered_size() > 0) {
            ASSERT_EQ(conn.buffered()[0], flood[seen]) << seen;
            const uint8_t* next = conn.buffered() + 1;
            const size_t left = conn.buffered_size() - 1;
            conn.consume(1);
            ++seen;
            ASSERT_EQ(conn.buffered_size(), left);
            moves += left > 0 && conn.buffered() != next;
        }
    }
    EXPECT_LT(moves, flood.size() / 100);
}
