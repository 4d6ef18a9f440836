// SPDX-License-Identifier: GPL-3.0-or-later
// strtod as the C locale reads numbers, whatever locale the program runs in.
#pragma once

namespace reading {

// The number `text` starts with, with a decimal point: as strtod, ±HUGE_VAL beyond the range
// of a double and 0 below it.
double numberInCLocale(const char* text);

}  // namespace reading
