// What a player types to name the server: a host name, an IPv4 address, an IPv6 address
// (bare, or in brackets), each optionally followed by ":port" ("[v6]:port" for IPv6).
#pragma once
#include <string>

struct ServerAddress {
    bool ok = false;
    std::string host;  // without brackets
    int port = 0;
    std::string error;  // why the text was refused, for the player
};

ServerAddress parse_server_address(const std::string& text, int default_port);
