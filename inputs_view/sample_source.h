// SPDX-License-Identifier: GPL-3.0-or-later
// What the inputs window asks of the held samples: sample k is piece k of the received text, a
// value 0-255 or a gap; summaries per column, counts over a range, the next or previous edge.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sample_times.h"
#include "samples.h"

namespace inputs_view {

using inputs::Counts;
using inputs::Edge;
using inputs::Sample;
using inputs::SampleIndex;
// What the samples of one column of the lanes hold.
using ColumnSummary = inputs::Span;

// A search for value samples that match a pattern, run in slices so that the window keeps
// drawing, shows the progress and can stop it (by dropping it).
class PatternSearch {
public:
    virtual ~PatternSearch() = default;
    struct Progress {
        enum class State { Running, Found, NotFound };
        State state = State::Running;
        SampleIndex found = 0;  // when Found
        double done = 0;        // of the range to search, 0 to 1
    };
    // Searches on, reading about `samples` samples at most.
    virtual Progress step(std::size_t samples) = 0;
};

class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual SampleIndex sampleCount() const = 0;
    virtual Sample sample(SampleIndex k) const = 0;
    // Samples [from, from + out.size()) in one pass through the text, for a run of them (one
    // past the count is Sample{}); how many it read.
    virtual std::size_t readSamples(SampleIndex from, std::span<Sample> out) const = 0;
    // What the samples [from, to) hold, exactly.
    virtual ColumnSummary span(SampleIndex from, SampleIndex to) const = 0;
    // Column c holds the samples [edges[c], edges[c + 1]); out has one column fewer than edges
    // (a wide column's edges may be moved by up to a quarter of it, so that a screen costs the
    // same at any zoom).
    virtual void columns(std::span<const SampleIndex> edges,
                         std::span<ColumnSummary> out) const = 0;
    virtual Counts counts(SampleIndex from, SampleIndex to) const = 0;
    // The nearest edge after `from` (forward) or before it (backward): a value sample at which
    // input `input` differs from the value sample before it; with `limit`, none past sample
    // `limit` (one at it is found), and the search looks no further.
    virtual std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge,
                                                bool forward,
                                                std::optional<SampleIndex> limit) const = 0;
    std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge,
                                        bool forward) const {
        return findEdge(from, input, edge, forward, std::nullopt);
    }
    // Sample k's time, when a tick has stamped it: the first stampedCount() samples.
    virtual std::optional<inputs::SampleTime> timeOf(SampleIndex k) const = 0;
    virtual SampleIndex stampedCount() const = 0;
    // For each time (ns from the first sample, ascending) the first sample at or after it.
    virtual void firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                                    std::span<SampleIndex> out) const = 0;
    // A monotonic time from the first sample.
    virtual std::optional<std::int64_t> sinceFirstNs(std::int64_t monotonicNs) const = 0;
    virtual const std::vector<inputs::Event>& events() const = 0;
    virtual std::optional<std::int64_t> periodEstimateNs() const = 0;
    // From the sample after `from` (forward) or before it (backward).
    virtual std::unique_ptr<PatternSearch> search(inputs::Pattern pattern, SampleIndex from,
                                                  bool forward) const = 0;
};

}  // namespace inputs_view
