#include "display/text_fit.h"

#include <vector>

#include "core/utf8.h"

namespace {

const char* const ELLIPSIS = "\xE2\x80\xA6";  // U+2026

// Byte offsets of every character boundary of a valid UTF-8 text, its end included.
std::vector<std::size_t> boundaries(const std::string& text) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < text.size(); i += utf8_sequence_length(text, i)) at.push_back(i);
    at.push_back(text.size());
    return at;
}

// The text with `kept` characters kept on the chosen side and an ellipsis for the rest.
std::string shortened(const std::string& text, const std::vector<std::size_t>& at, std::size_t kept,
                      FitKeep keep) {
    const std::size_t chars = at.size() - 1;
    if (keep == FitKeep::start) return text.substr(0, at[kept]) + ELLIPSIS;
    return ELLIPSIS + text.substr(at[chars - kept]);
}

bool font_has(TTF_Font* font, char32_t c) {
    if (!font) return true;  // nothing is drawn: nothing to mark
    return c <= 0xFFFF && TTF_GlyphIsProvided(font, static_cast<Uint16>(c)) != 0;
}

// The mark drawn for a character the font lacks: the replacement character, a white
// square, or at least a question mark.
std::string missing_mark(TTF_Font* font) {
    for (char32_t c : {U'\uFFFD', U'\u25A1'}) {
        std::string mark;
        if (font_has(font, c) && append_utf8(&mark, c)) return mark;
    }
    return "?";
}

}  // namespace

std::string with_missing_marked(TTF_Font* font, const std::string& valid) {
    std::string out;
    out.reserve(valid.size());
    for (std::size_t at = 0; at < valid.size();) {
        const std::size_t length = utf8_sequence_length(valid, at);
        if (font_has(font, code_point_at(valid, at, length)))
            out.append(valid, at, length);
        else
            out += missing_mark(font);
        at += length;
    }
    return out;
}

int text_width(TTF_Font* font, const std::string& text) {
    int width = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0) return 0;
    return width;
}

int font_height(TTF_Font* font) { return font ? TTF_FontHeight(font) : 0; }

std::string fit_text(TTF_Font* font, const std::string& text, int max_width, FitKeep keep) {
    const std::string valid = with_missing_marked(font, valid_utf8(text));
    if (text_width(font, valid) <= max_width) return valid;
    const std::vector<std::size_t> at = boundaries(valid);
    // The most characters that still fit beside the ellipsis (widths grow with the count).
    std::size_t low = 0, high = at.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (text_width(font, shortened(valid, at, mid, keep)) <= max_width)
            low = mid;
        else
            high = mid - 1;
    }
    return shortened(valid, at, low, keep);
}
