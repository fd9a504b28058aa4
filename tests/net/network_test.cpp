// Connection set-up on loopback, on a port no other test uses at the same time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "net/network.h"
#include "support.h"

namespace {

// Counts occurrences of what in text; the search resumes one character after each match, so
// overlapping matches are counted too.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

}  // namespace

// The listener is opened by the first call and reused by later ones, so its "accepting
// connections" line appears once however often the server polls.
TEST(Network, ServerListensOnceAndHandsOverBlockingConnections) {
    EXPECT_EQ(Network_Init(), 0);
    int port = free_loopback_port();
    testing::internal::CaptureStdout();
    // With no caller queued, the call returns -1 at once and leaves error_msg unset, so -1 alone
    // is not a failure.
    EXPECT_EQ(Server_AwaitConnection(port), -1) << "no caller yet, and no waiting";
    EXPECT_EQ(Server_AwaitConnection(port), -1);
    EXPECT_EQ(error_msg, nullptr);

    int client = Client_Connect("localhost", port);
    ASSERT_GE(client, 0) << (error_msg ? error_msg : "");
    int server = -1;
    // Polls for the caller up to 1000 times, a millisecond apart, about a second in all.
    for (int i = 0; i < 1000 && server < 0; i++) {
        server = Server_AwaitConnection(port);
        if (server < 0) usleep(1000);
    }
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_GE(server, 0);
    EXPECT_EQ(count(log, "accepting connections on port " + std::to_string(port)), 1u) << log;
    EXPECT_EQ(count(log, "connection from "), 1u) << log;
    EXPECT_NE(log.find("connected to "), std::string::npos) << log;
    // Both ends are handed over in blocking mode, whatever mode the listener used to accept.
    EXPECT_EQ(fcntl(server, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(fcntl(client, F_GETFL) & O_NONBLOCK, 0);
    // Small messages go out at once on both ends.
    for (int fd : {server, client}) {
        int no_delay = 0;
        socklen_t size = sizeof no_delay;
        ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, &size), 0);
        EXPECT_NE(no_delay, 0);
    }
    ASSERT_EQ(write(client, "hi", 2), 2);
    char got[2];
    ASSERT_EQ(read(server, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "hi");
    close(client);
    close(server);
    Network_Quit();
}

// On failure error_msg holds the reason and the same text is printed after the step that failed.
TEST(Network, ClientFailuresLeaveAText) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Client_Connect("no-such-host.invalid", 7741), -1);
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_NE(error_msg, nullptr);
    EXPECT_STREQ(error_msg, "unknown hostname");
    EXPECT_NE(log.find("unable to resolve [no-such-host.invalid]: unknown hostname"),
              std::string::npos);

    testing::internal::CaptureStdout();
    // A free loopback port nobody listens on, so the connection is refused.
    EXPECT_EQ(Client_Connect("127.0.0.1", free_loopback_port()), -1);
    log = testing::internal::GetCapturedStdout();
    ASSERT_NE(error_msg, nullptr);
    EXPECT_STREQ(error_msg, "Connection refused");
    EXPECT_NE(log.find("unable to connect: Connection refused"), std::string::npos) << log;
}
