// SPDX-License-Identifier: GPL-3.0-or-later
// What the inputs window asks of the held samples: sample k is piece k of the received text, a
// value 0-255 or a gap; summaries per column, counts over a range, the next or previous edge.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace inputs_view {

using SampleIndex = std::uint64_t;

struct Sample {
    bool isValue = false;
    std::uint8_t value = 0;
};

// What the samples of one column of the lanes hold.
struct ColumnSummary {
    std::uint8_t everHigh = 0;       // inputs high in some value sample
    std::uint8_t alwaysHigh = 0xFF;  // inputs high in every value sample
    std::uint8_t min = 0xFF, max = 0;
    bool gap = false;       // a sample that is not a value
    bool value = false;     // a value sample
    std::uint8_t busy = 0;  // inputs that change more than once within the column
};

struct Counts {
    std::array<std::uint64_t, 8> changes{};  // between consecutive value samples, over gaps
    std::array<std::uint64_t, 8> high{};     // value samples with the input high
    std::uint64_t values = 0, gaps = 0;
};

enum class Edge { Rising, Falling, Any };

class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual SampleIndex sampleCount() const = 0;
    virtual Sample sample(SampleIndex k) const = 0;
    // Column c holds the samples [edges[c], edges[c + 1]); out has one column fewer than edges.
    virtual void columns(std::span<const SampleIndex> edges,
                         std::span<ColumnSummary> out) const = 0;
    virtual Counts counts(SampleIndex from, SampleIndex to) const = 0;
    // The nearest edge after `from` (forward) or before it (backward): a value sample at which
    // input `input` differs from the value sample before it.
    virtual std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge,
                                                bool forward) const = 0;
};

}  // namespace inputs_view
