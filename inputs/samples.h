// SPDX-License-Identifier: GPL-3.0-or-later
// What the eight inputs' model answers in: samples, their values, and summaries of ranges.
// Sample k is piece k of the received text's index: the line that the text box shows as k.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace inputs {

using SampleIndex = std::uint64_t;
inline constexpr int kInputCount = 8;

// A sample is a completed piece; one that is no value is a gap in the sequence.
struct Sample {
    bool isValue = false;
    std::uint8_t value = 0;  // 0 when it is no value
    bool operator==(const Sample&) const = default;
};

// The value rule: the text of a whole line (begun at the start of the text or after a line
// break, without its line break), trimmed of blanks and tabs at either end, is one to three
// decimal digits reading 0 to 255. Empty for any other text.
std::optional<std::uint8_t> valueOfLine(std::string_view text);

// Input b (0 to 7) is bit b of the value, of weight 1 << b.
constexpr bool inputHigh(std::uint8_t value, int input) { return ((value >> input) & 1) != 0; }

// What a range of samples holds, as seen through an invert mask (see InputsModel): for each
// input whether it was ever high and always high over its values, their smallest and largest
// value (as received, not inverted), and whether the range holds gaps or values at all.
// An empty range has neither values nor gaps.
struct Span {
    std::uint8_t everHigh = 0;
    std::uint8_t alwaysHigh = 0xFF;
    std::uint8_t min = 0xFF;
    std::uint8_t max = 0;
    bool hasGap = false;
    bool hasValue = false;
    bool operator==(const Span&) const = default;
};

// Counts over a range: per input the changes between consecutive value samples of the range
// (gaps skipped), and the value samples in which it is high; the value samples and the gaps.
struct Counts {
    std::array<std::uint64_t, kInputCount> changes{};
    std::array<std::uint64_t, kInputCount> high{};
    std::uint64_t values = 0;
    std::uint64_t gaps = 0;
    bool operator==(const Counts&) const = default;
};

enum class Edge { Rising, Falling, Any };
enum class Direction { Forward, Backward };

// Value samples whose bits under `mask` are `bits`: a value (mask 0xFF), or a pattern of
// inputs, e.g. input 3 high and input 5 low: {0x28, 0x08}.
struct Pattern {
    std::uint8_t mask = 0;
    std::uint8_t bits = 0;
    static constexpr Pattern value(std::uint8_t v) { return {0xFF, v}; }
    constexpr bool matches(std::uint8_t value) const { return (value & mask) == (bits & mask); }
};

}  // namespace inputs
