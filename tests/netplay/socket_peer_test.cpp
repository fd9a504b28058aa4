// The play loop's peer over a socketpair: framing of messages that arrive split or
// together, the stop after the peer's result, broken peers, and what we send.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "peer_socket.h"
#include "netplay/socket_peer.h"
#include "support.h"

namespace {

constexpr size_t CELLS = 6;

// Writes down what the loop is asked to do.
struct Recorder : PeerEvents {
    std::string seen;
    bool accept_boards = true;
    bool board(const uint8_t* cells, size_t count) override {
        seen += "c" + std::to_string(count) + ":" + std::to_string(cells[0]) + " ";
        return accept_boards;
    }
    void blank() override { seen += "b "; }
    void garbage() override { seen += "g "; }
    void score(int32_t s) override { seen += "s" + std::to_string(s) + " "; }
    void pause() override { seen += "p "; }
    void result(int r) override { seen += "r" + std::to_string(r) + " "; }
};

class SocketPeerTest : public PeerSocketTest {};

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<uint8_t> board7 = encode_board(std::vector<uint8_t>(CELLS, 7).data(), CELLS);

}  // namespace

TEST_F(SocketPeerTest, SplitMessagesWaitToBeWholeAndSeveralAreHandledAtOnce) {
    PeerConnection conn(fds[0]);
    SocketPeer peer(conn, CELLS);
    Recorder loop;
    peer_writes({board7.begin(), board7.begin() + 4});
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(loop.seen, "");
    peer_writes(cat({{board7.begin() + 4, board7.end()},
                     encode_score(1234),
                     {'?', 'b'},
                     encode_code(MSG_GARBAGE),
                     encode_code(MSG_PAUSE),
                     {'s', 1}}));
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(loop.seen, "c6:7 s1234 b g p ") << "the unknown '?' is skipped";
    peer_writes({0, 0, 0});  // the rest of a split score
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(loop.seen, "c6:7 s1234 b g p s1 ");
}

// Every in-game message with a payload, split across two passes at every offset, is
// acted on once, whole, in the pass its last byte arrives.
TEST_F(SocketPeerTest, AMessageSplitAnywhereIsActedOnWhole) {
    const std::vector<uint8_t> board_of_ones =
        encode_board(std::vector<uint8_t>(CELLS, 1).data(), CELLS);
    for (const auto& [message, seen] : {std::pair{board_of_ones, std::string("c6:1 ")},
                                        std::pair{encode_score(-77), std::string("s-77 ")}}) {
        for (size_t cut = 1; cut < message.size(); ++cut) {
            TearDown();
            SetUp();
            PeerConnection conn(fds[0]);
            SocketPeer peer(conn, CELLS);
            Recorder loop;
            peer_writes({message.begin(), message.begin() + static_cast<std::ptrdiff_t>(cut)});
            ASSERT_TRUE(peer.receive_all(loop));
            ASSERT_EQ(loop.seen, "") << "cut at " << cut;
            peer_writes({message.begin() + static_cast<std::ptrdiff_t>(cut), message.end()});
            ASSERT_TRUE(peer.receive_all(loop));
            ASSERT_EQ(loop.seen, seen) << "cut at " << cut;
        }
    }
}

TEST_F(SocketPeerTest, ReadingStopsAfterThePeersResult) {
    PeerConnection conn(fds[0]);
    SocketPeer peer(conn, CELLS);
    Recorder loop;
    // After its result the peer goes on to the final score exchange, whose bytes would
    // read as a blank and three results.
    std::vector<uint8_t> score_after;
    put_int32(&score_after, 'b');
    peer_writes(cat({encode_code(MSG_BLANK), encode_code(MSG_RESULT_LOST), score_after}));
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(loop.seen, "b r2 ");
    int32_t final_score = 0;
    EXPECT_EQ(conn.read_int32(&final_score, 1000), PeerConnection::Wait::Done);
    EXPECT_EQ(final_score, 'b');
}

TEST_F(SocketPeerTest, APeerThatLeavesOrBreaksTheProtocolIsGone) {
    {
        PeerConnection conn(fds[0]);
        SocketPeer peer(conn, CELLS);
        Recorder loop;
        // Messages that came before the hang-up still count.
        peer_writes(encode_code(MSG_BLANK));
        close(fds[1]);
        fds[1] = -1;
        EXPECT_FALSE(peer.receive_all(loop));
        EXPECT_EQ(loop.seen, "b ");
        EXPECT_FALSE(conn.is_open());
        peer.send_blank();  // no SIGPIPE, no crash
    }
    SetUp();
    PeerConnection conn(fds[0]);
    SocketPeer peer(conn, CELLS);
    Recorder loop;
    loop.accept_boards = false;
    peer_writes(cat({board7, encode_code(MSG_BLANK)}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(peer.receive_all(loop));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Other player broke the protocol"),
              std::string::npos);
    EXPECT_EQ(loop.seen, "c6:7 ") << "nothing after the broken message is acted on";
    EXPECT_FALSE(conn.is_open());
}

// A flood is acted on a bounded number of messages a pass, so the loop gets back to the
// keyboard between them; nothing is lost, and a peer that hung up after its flood has all
// of it handled before it counts as gone.
TEST_F(SocketPeerTest, AFloodIsActedOnABoundedNumberOfMessagesAPass) {
    PeerConnection conn(fds[0]);
    SocketPeer peer(conn, CELLS);
    Recorder loop;
    const int N = SocketPeer::MAX_MESSAGES_PER_PASS;
    peer_writes(std::vector<uint8_t>(2 * N + 10, MSG_PAUSE));
    close(fds[1]);
    fds[1] = -1;
    auto pauses = [&] { return std::count(loop.seen.begin(), loop.seen.end(), 'p'); };
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(pauses(), N);
    EXPECT_TRUE(peer.receive_all(loop));
    EXPECT_EQ(pauses(), 2 * N);
    EXPECT_FALSE(peer.receive_all(loop));
    EXPECT_EQ(pauses(), 2 * N + 10);
}

TEST_F(SocketPeerTest, SendsEveryMessageInTheWireFormat) {
    PeerConnection conn(fds[0]);
    SocketPeer peer(conn, CELLS);
    uint8_t cells[CELLS] = {0, 1, 2, 3, 255, 9};
    Grid g{};
    g.w = 3;
    g.h = 2;
    g.contents = cells;
    peer.send_board(&g);
    peer.send_score(-2);
    peer.send_blank();
    peer.send_garbage();
    peer.send_pause();
    peer.send_result(RESULT_NEUTRAL);
    EXPECT_EQ(what_we_sent(),
              cat({encode_board(cells, CELLS), encode_score(-2), {'b', 'g', 'p', 1}}));
}
