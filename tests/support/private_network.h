// Tests that need addresses of their own (IPv6 and IPv4 loopback under chosen names, a
// family switched off, multicast) move their process into a network namespace of its own
// with a private /etc/hosts. Only root may; elsewhere such a test skips and says why.
#pragma once
#include <string>

// Enters a new network namespace with loopback up and a mount namespace whose /etc/hosts
// holds `hosts`. False with `why` set when the machine does not allow it.
bool enter_private_network(const std::string& hosts, std::string* why);

// Runs a command (through sh) in the current namespaces; true when it exits with 0.
bool run_command(const std::string& command);
