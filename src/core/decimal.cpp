#include "core/decimal.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// Beyond every int, so a number too large for one is still seen as such.
constexpr long long PAST_INT = static_cast<long long>(INT_MAX) + 2;

// Leading white space, an optional sign and digits; the magnitude stops growing past an
// int's range. `end` is null when there are no digits.
struct Scanned {
    const char* end = nullptr;
    long long value = 0;
};

Scanned scan_int(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return {};
    long long magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), PAST_INT);
    return {p, negative ? -magnitude : magnitude};
}

}  // namespace

const char* parse_int(const char* text, int* value) {
    const Scanned n = scan_int(text);
    if (!n.end || n.value < INT_MIN || n.value > INT_MAX) return nullptr;
    *value = static_cast<int>(n.value);
    return n.end;
}

int leading_number(const char* text, int lo, int hi) {
    const Scanned n = scan_int(text);
    return static_cast<int>(std::clamp<long long>(n.end ? n.value : 0, lo, hi));
}
