// Text from outside (files, typing, the network peer) made fit for the font library,
// which trusts its input: it decodes without checking where the text ends.
#pragma once
#include <string>

// `text` as well-formed UTF-8 with nothing unprintable: every byte that does not start a
// complete, shortest-form sequence of a code point up to U+10FFFF (surrogates excluded),
// and every control character (NUL included), becomes U+FFFD.
std::string valid_utf8(const std::string& text);

// Length in bytes of the well-formed sequence that starts at `text[at]`; 0 when none does.
std::size_t utf8_sequence_length(const std::string& text, std::size_t at);
