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

// Code point `c` appended as UTF-8; false (nothing appended) when `c` is no character
// (a surrogate, or past U+10FFFF).
bool append_utf8(std::string* text, char32_t c);

// The code point of the well-formed sequence of `length` bytes at `text[at]`.
char32_t code_point_at(const std::string& text, std::size_t at, std::size_t length);

// Where the last character of a valid UTF-8 `text` starts (0 for an empty text).
std::size_t last_character_start(const std::string& text);
