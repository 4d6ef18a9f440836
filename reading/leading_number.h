// SPDX-License-Identifier: GPL-3.0-or-later
// The number a setting text starts with.
#pragma once

#include <string_view>

namespace reading {

// Removes every blank, tab and line feed, reads a decimal number from the start of what is left
// (optional sign, digits with at most one '.', optional exponent of E or D in either case with
// optional sign and digits) and gives the greatest whole number not above it. Reading stops at
// the first character that cannot continue the number; a text that does not start with one
// reads as 0. Hexadecimal and octal forms are not read. May be infinite ("1e400").
double leadingNumber(std::string_view text);

}  // namespace reading
