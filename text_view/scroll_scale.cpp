// SPDX-License-Identifier: GPL-3.0-or-later
#include "scroll_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace text_view {

namespace {
// A long double's 64-bit mantissa holds any line number exactly.
long double scaled(std::size_t value, std::size_t to, std::size_t from) {
    return static_cast<long double>(value) * static_cast<long double>(to) /
           static_cast<long double>(from);
}
}  // namespace

int scrollMaximum(std::size_t lastTop) {
    return static_cast<int>(std::min<std::size_t>(lastTop, INT_MAX));
}

int scrollValueOfLine(std::size_t line, std::size_t lastTop) {
    // A line past the last top counts as the last top, so the result never exceeds
    // scrollMaximum().
    line = std::min(line, lastTop);
    if (lastTop <= INT_MAX) return static_cast<int>(line);
    return static_cast<int>(std::llround(scaled(line, INT_MAX, lastTop)));
}

std::size_t lineOfScrollValue(int value, std::size_t lastTop) {
    // Clamping comes before the cast, since a negative int would turn into a huge std::size_t.
    const auto clamped = static_cast<std::size_t>(std::clamp(value, 0, scrollMaximum(lastTop)));
    if (lastTop <= INT_MAX) return clamped;
    return static_cast<std::size_t>(std::llround(scaled(clamped, lastTop, INT_MAX)));
}

}  // namespace text_view
