/*
 * Checks and builds UTF-8 byte by byte. utf8_sequence_length decides from the lead byte how long a
 * sequence must be and which second bytes it allows. valid_utf8 copies the good sequences and puts
 * U+FFFD in place of each bad byte or control character, moving on by one byte so the next byte is
 * tried as a lead. append_utf8 encodes one code point and code_point_at decodes one whose length
 * was already checked.
 */
#include "core/utf8.h"

namespace {

const char* const REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::size_t utf8_sequence_length(const std::string& text, std::size_t at) {
    // at must be below text.size(), since the lead byte is read before any length check.
    const std::size_t left = text.size() - at;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // shorter forms exist
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        // 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 and up start no
        // sequence.
        return 0;
    }
    // The narrowed second-byte range rejects overlong forms and surrogates: E0 80 80 fails because
    // 0x80 is under 0xA0, and ED A0 80 fails because 0xA0 is over 0x9F.
    if (left < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!continuation(byte(k))) return 0;
    return length;
}

std::string valid_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_sequence_length(text, at);
        if (length == 0 || (length == 1 && control(static_cast<unsigned char>(text[at])))) {
            out += REPLACEMENT;
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

bool append_utf8(std::string* text, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    const auto put = [text](char32_t byte) { text->push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return true;
}

char32_t code_point_at(const std::string& text, std::size_t at, std::size_t length) {
    // Indexed by length: a two-byte lead keeps five bits, so C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9.
    static const unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(text[at]) & lead_bits[length];
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (text[at + k] & 0x3F);
    return c;
}

std::size_t last_character_start(const std::string& text) {
    std::size_t at = text.size();
    // Steps back past trailing continuation bytes and stops on the lead byte, which the
    // pre-decrement leaves at.
    while (at > 0 && continuation(static_cast<unsigned char>(text[--at]))) {
    }
    return at;
}
