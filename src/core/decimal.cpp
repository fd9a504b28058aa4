#include "core/decimal.h"

#include <cctype>
#include <climits>

const char* parse_int(const char* text, int* value) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return nullptr;
    // Accumulated as a negative number, whose range includes INT_MIN.
    long long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        n = n * 10 - (*p - '0');
        if (n < INT_MIN) return nullptr;
    }
    if (!negative) {
        if (n < -INT_MAX) return nullptr;
        n = -n;
    }
    *value = static_cast<int>(n);
    return p;
}
