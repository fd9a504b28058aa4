// Decimal integers from files and the command line, read as scanf "%d" reads them
// (leading white space, an optional sign, digits), except that a number that does not
// fit an int is refused instead of wrapped.
#pragma once

// The position just after the number, or nullptr when there is no number or it is out
// of range; `*value` is set only on success.
const char* parse_int(const char* text, int* value);
