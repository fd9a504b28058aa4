// Which of this machine's addresses another player can type, and from where.
#include <gtest/gtest.h>

#include "gateway/local_addresses.h"

TEST(LocalAddresses, EachAddressWorksFromTheInternetOnThisNetworkOrNowhere) {
    struct Case {
        const char* address;
        std::optional<Reach> reach;
    } cases[] = {
        {"8.8.4.4", Reach::Internet},
        {"192.0.3.1", Reach::Internet},
        {"2001:db8::5", Reach::Internet},
        {"2a02:1:2::3", Reach::Internet},
        {"192.168.1.20", Reach::ThisNetwork},
        {"10.0.0.7", Reach::ThisNetwork},
        {"172.16.0.1", Reach::ThisNetwork},
        {"172.31.255.254", Reach::ThisNetwork},
        {"100.64.0.1", Reach::ThisNetwork},
        {"fd12:3456::1", Reach::ThisNetwork},
        {"::ffff:192.168.1.2", Reach::ThisNetwork},
        {"172.32.0.1", Reach::Internet},
        {"127.0.0.1", std::nullopt},
        {"0.0.0.0", std::nullopt},
        {"169.254.3.4", std::nullopt},
        {"224.0.0.1", std::nullopt},
        {"255.255.255.255", std::nullopt},
        {"::1", std::nullopt},
        {"::", std::nullopt},
        {"fe80::1", std::nullopt},
        {"ff02::1", std::nullopt},
        {"not an address", std::nullopt},
    };
    // Streams the address so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(reach_of_text(c.address), c.reach) << c.address;
}

// Once a ThisNetwork address has been seen, any later Internet address fails, so every Internet
// address must come first; an empty list passes.
TEST(LocalAddresses, ListsNoLoopbackAndTheInternetFirst) {
    const std::vector<ReachableAddress> found = local_addresses();
    bool network_seen = false;
    for (const ReachableAddress& a : found) {
        EXPECT_NE(a.text, "127.0.0.1");
        EXPECT_NE(a.text, "::1");
        if (a.reach == Reach::ThisNetwork) network_seen = true;
        EXPECT_FALSE(network_seen && a.reach == Reach::Internet) << a.text << " comes late";
    }
}
