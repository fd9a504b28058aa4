// The waiting screen's words: the addresses to type, where each works, and one sentence
// on the router's forwarding, whatever it did.
#include <gtest/gtest.h>

#include "netplay/invitation.h"

namespace {

// The internet address comes before the local one, so the first line shown with no router address
// is 2001:db8::20.
const std::vector<ReachableAddress> kMachine = {
    {"2001:db8::20", Reach::Internet},
    {"192.168.1.20", Reach::ThisNetwork},
};

// The address and reason default to empty, so cases that carry neither stay short.
GatewayReport report(GatewayReport::State state, const std::string& external = "",
                     const std::string& reason = "") {
    GatewayReport r;
    r.state = state;
    r.external_address = external;
    r.reason = reason;
    return r;
}

}  // namespace

TEST(Invitation, TheRouterSaysWhereTheInternetFindsThisMachine) {
    using S = GatewayReport::State;
    // `asked` chooses whether make_invitation gets the router's report or a null pointer;
    // `first_address` and `sentence` are the expected first line and router sentence.
    struct Case {
        GatewayReport router;
        bool asked;
        const char* first_address;
        const char* sentence;
    } cases[] = {
        {report(S::Opened, "192.0.3.1"), true, "192.0.3.1  (from the internet)",
         "The router forwards port 7741 to this machine."},
        {report(S::Opened, "10.1.0.9"), true, "10.1.0.9  (beyond the router only)",
         "The router forwards port 7741 to this machine."},
        {report(S::Asking), true, "2001:db8::20  (from the internet)",
         "Asking the router to open port 7741 ..."},
        {report(S::NoGateway), true, "2001:db8::20  (from the internet)",
         "No router opened port 7741: from the internet, forward it by hand."},
        {report(S::Refused, "", "the port is forwarded to another machine"), true,
         "2001:db8::20  (from the internet)",
         "The router did not open port 7741: the port is forwarded to another machine."},
        {report(S::Asking), false, "2001:db8::20  (from the internet)",
         "Opening the router's port is off (Special Options)."},
    };
    for (const Case& c : cases) {
        // Without asking, even an Asking report is ignored: the last case expects the "off
        // (Special Options)" sentence.
        const Invitation i = make_invitation(c.asked ? &c.router : nullptr, kMachine, 7741);
        // This stops the loop before front() and back() could be read from an empty list.
        ASSERT_FALSE(i.addresses.empty());
        EXPECT_EQ(i.addresses.front(), c.first_address);
        EXPECT_EQ(i.router, c.sentence);
        // Every case expects localhost as the final line.
        EXPECT_EQ(i.addresses.back(), "localhost  (on this machine)");
    }
}

TEST(Invitation, ListsEveryAddressWithItsReachUpToTheScreensRoom) {
    const Invitation few = make_invitation(nullptr, kMachine, 7741);
    EXPECT_EQ(few.addresses, (std::vector<std::string>{"2001:db8::20  (from the internet)",
                                                       "192.168.1.20  (on this network)",
                                                       "localhost  (on this machine)"}));
    std::vector<ReachableAddress> many(12, {"192.168.1.20", Reach::ThisNetwork});
    // Twelve addresses expect six lines in all, the limit of the screen's room.
    EXPECT_EQ(make_invitation(nullptr, many, 7741).addresses.size(), 6u);
}
