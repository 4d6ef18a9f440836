// SPDX-License-Identifier: GPL-3.0-or-later
#include "samples.h"

namespace inputs {

// Reads a line's text as a byte value, with blanks trimmed at both ends: " 042" gives 42, while
// "+5", "1 2" and "256" give nothing.
std::optional<std::uint8_t> valueOfLine(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Three digits at most keep the sum below at 999 or less.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace inputs
