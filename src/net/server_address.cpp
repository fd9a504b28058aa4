/*
 * Parses the player's server text into a host and a port. Accepted forms are a bracketed IPv6
 * literal, a bare IPv6 literal, or a host made of letters, digits, '-', '.' and '_' with an
 * optional ':port'. Every refusal returns a ServerAddress with ok false and a reason for the
 * player. Success fills in the host without brackets, and the port falls back to default_port when
 * none was typed.
 */
#include "net/server_address.h"

#include <arpa/inet.h>

#include <cctype>

namespace {

constexpr size_t MAX_HOST_LENGTH = 253;  // the longest name DNS can carry

ServerAddress refuse(const std::string& why) {
    ServerAddress a;
    a.error = why;
    return a;
}

// "7741" -> 7741; anything but 1 to 65535 in plain digits is refused.
bool read_port(const std::string& text, int* port) {
    // Five digits at most keep value below 100000, so it cannot overflow before the range check:
    // "0" and "65536" are refused, and "08080" is read as 8080.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    *port = value;
    return true;
}

// An IPv6 literal, possibly with a zone ("fe80::1%eth0").
bool is_ipv6_literal(const std::string& text) {
    // The zone after '%' is dropped for the check only; the host that is returned keeps it.
    const std::string address = text.substr(0, text.find('%'));
    in6_addr parsed;
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool is_host_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

ServerAddress parse_server_address(const std::string& text, int default_port) {
    if (text.empty()) return refuse("no server address given");
    // Leaves room for the longest host plus two brackets, a colon and a five-digit port; the host
    // alone is checked against MAX_HOST_LENGTH below.
    if (text.size() > MAX_HOST_LENGTH + 8) return refuse("server address too long");
    // No address holds a control character; a NUL would end it early for the resolver.
    for (char c : text)
        if (std::iscntrl(static_cast<unsigned char>(c)))
            return refuse("not a server name or address");
    std::string host = text;
    std::string port_text;
    bool has_port = false;
    if (text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return refuse("missing ']' in " + text);
        // For "[::1]:7741", close is 4, host is "::1" and rest is ":7741".
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return refuse("unexpected text after ']' in " + text);
            // An empty port after ':' is refused later by read_port.
            port_text = rest.substr(1);
            has_port = true;
        }
        if (host.size() > MAX_HOST_LENGTH) return refuse("server name too long");
        if (!is_ipv6_literal(host)) return refuse("not an IPv6 address in brackets: " + text);
    } else {
        const size_t first = text.find(':');
        // Two colons or more: a bare IPv6 address, which can carry no port.
        if (first != std::string::npos && text.find(':', first + 1) != std::string::npos) {
            // "fe80::1%eth0" passes here, keeping the whole text as host and the default port.
            if (!is_ipv6_literal(text))
                return refuse("not an IPv6 address: " + text + " (with a port: [address]:port)");
        } else if (first != std::string::npos) {
            // With one colon, "myhost:7741" splits into host "myhost" and port text "7741".
            host = text.substr(0, first);
            port_text = text.substr(first + 1);
            has_port = true;
        }
        if (host.empty()) return refuse("no host before the port in " + text);
        if (host.size() > MAX_HOST_LENGTH) return refuse("server name too long");
        // Bare IPv6 hosts, already checked above, skip the character test, which their colons
        // would fail.
        if (!is_ipv6_literal(host))
            for (char c : host)
                if (!is_host_character(c)) return refuse("not a server name or address: " + text);
    }
    ServerAddress a;
    a.port = default_port;
    // Without a typed port, default_port is used unchecked.
    if (has_port && !read_port(port_text, &a.port))
        return refuse("the port must be a number from 1 to 65535: " + text);
    a.ok = true;
    a.host = host;
    return a;
}
