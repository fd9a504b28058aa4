// A scripted network peer on the far end of a socketpair: fds[0] goes to the code under
// test (which owns it from then on), fds[1] is the peer's, non-blocking, closed at the end.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "support.h"

class PeerSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        if (fds[1] >= 0) close(fds[1]);
    }
    void peer_writes(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What we have sent and the peer has not read yet (up to 4 KiB).
    std::vector<uint8_t> what_we_sent() {
        std::vector<uint8_t> out(4096);
        ssize_t n = read(fds[1], out.data(), out.size());
        out.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return out;
    }
    int fds[2] = {-1, -1};
};

// The same with the fake clock installed, for code that times its reads and writes.
class TimedPeerSocketTest : public PeerSocketTest {
protected:
    void SetUp() override {
        PeerSocketTest::SetUp();
        FakeClock::install();
    }
    void TearDown() override {
        FakeClock::uninstall();
        PeerSocketTest::TearDown();
    }
};
