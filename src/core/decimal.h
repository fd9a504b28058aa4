// Decimal integers from files and the command line, read as scanf "%d" reads them
// (leading white space, an optional sign, digits), except that a number that does not
// fit an int is refused instead of wrapped.
#pragma once

// The position just after the number, or nullptr when there is no number or it is out
// of range; `*value` is set only on success.
const char* parse_int(const char* text, int* value);

// The leading number of `text` read the same way, 0 when there is none, brought into
// lo..hi (a number past an int's range too) instead of refused.
int leading_number(const char* text, int lo, int hi);
