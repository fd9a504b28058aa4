// What a player may type to name the server, and the clear refusals of what is malformed.
#include <gtest/gtest.h>

#include "net/server_address.h"

// With no port typed, the default given as the second argument, 7741, is used; brackets are
// stripped from IPv6 hosts, a bare IPv6 address is taken whole rather than split at its last
// colon, and a zone after % is kept in the host.
TEST(ServerAddress, NamesAndAddressesWithOrWithoutAPort) {
    struct Case {
        const char* typed;
        const char* host;
        int port;
    } cases[] = {
        {"localhost", "localhost", 7741},
        {"localhost:7000", "localhost", 7000},
        {"game.example.org", "game.example.org", 7741},
        {"127.0.0.1", "127.0.0.1", 7741},
        {"127.0.0.1:65535", "127.0.0.1", 65535},
        {"::1", "::1", 7741},
        {"2001:db8::1", "2001:db8::1", 7741},
        {"[::1]", "::1", 7741},
        {"[2001:db8::1]", "2001:db8::1", 7741},
        {"[2001:db8::1]:1", "2001:db8::1", 1},
        {"::ffff:127.0.0.1", "::ffff:127.0.0.1", 7741},
        {"[fe80::1%lo]:7741", "fe80::1%lo", 7741},
    };
    for (const Case& c : cases) {
        const ServerAddress a = parse_server_address(c.typed, 7741);
        EXPECT_TRUE(a.ok) << c.typed << ": " << a.error;
        EXPECT_EQ(a.host, c.host) << c.typed;
        EXPECT_EQ(a.port, c.port) << c.typed;
    }
}

// Each refusal is checked by a part of its message only, so the wording around it may change.
TEST(ServerAddress, MalformedTextIsRefusedWithAReason) {
    struct Case {
        const char* typed;
        const char* reason;  // a part of the message
    } cases[] = {
        {"", "no server address"},
        {"[::1", "missing ']'"},
        {"[::1]7741", "after ']'"},
        {"[localhost]:7741", "not an IPv6 address in brackets"},
        {"[]", "not an IPv6 address in brackets"},
        {"2001:db8::1:7741:99:1:2:3", "not an IPv6 address"},
        {"1::2::3", "not an IPv6 address"},
        {"localhost:", "port must be a number"},
        {"localhost:0", "port must be a number"},
        {"localhost:65536", "port must be a number"},
        {"localhost:99999999999", "port must be a number"},
        {"localhost:-1", "port must be a number"},
        {"localhost:77a", "port must be a number"},
        {"[::1]:", "port must be a number"},
        {":7741", "no host before the port"},
        {"my server", "not a server name or address"},
        {"host/path", "not a server name or address"},
    };
    // The default port is passed as for valid input, so the refusals come from the text alone.
    for (const Case& c : cases) {
        const ServerAddress a = parse_server_address(c.typed, 7741);
        EXPECT_FALSE(a.ok) << c.typed;
        EXPECT_NE(a.error.find(c.reason), std::string::npos) << c.typed << ": " << a.error;
    }
    // A name of 300 characters is refused even though each character is allowed.
    EXPECT_FALSE(parse_server_address(std::string(300, 'a'), 7741).ok);
    // A NUL ends the text for the address parser: what follows it must not ride along.
    const std::string hidden = std::string("[::1") + std::string(1, '\0') + "x]";
    EXPECT_FALSE(parse_server_address(hidden, 7741).ok);
    // The zone alone is 250 characters, so the bracketed text is refused for its length.
    const std::string long_zone = "[fe80::1%" + std::string(250, 'z') + "]";
    EXPECT_FALSE(parse_server_address(long_zone, 7741).ok);
}
