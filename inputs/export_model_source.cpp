// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_model_source.h"

#include <algorithm>

namespace inputs {

namespace {

// The pyramid's node: spans of whole nodes are answered from the summary alone.
constexpr SampleIndex kNode = 32;

bool allAre(const Span& span, std::uint8_t value) {
    return !span.hasGap && span.hasValue && span.min == value && span.max == value;
}

}  // namespace

void ModelExportSource::read(SampleIndex from, std::span<ExportedSample> out) const {
    samples_.resize(out.size());
    times_.resize(out.size());
    reader_.read(from, samples_, times_);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {samples_[i].isValue, times_[i].uncertain, samples_[i].value,
                  times_[i].sinceFirstNs, times_[i].wallClockNs};
}

// The samples up to the next node's start are read on from the last read; from there, strides
// of whole nodes that double while the summary rules a stretch out and shrink where it doesn't,
// down to one node, which is read. A span of whole nodes reads no text.
SampleIndex ModelExportSource::nextDifferent(SampleIndex from, SampleIndex to,
                                             std::uint8_t value) const {
    const auto firstDifferent = [&](SampleIndex end) {
        samples_.resize(static_cast<std::size_t>(end - from));
        reader_.read(from, samples_);
        for (const Sample sample : samples_) {
            if (!sample.isValue || sample.value != value) return from;
            ++from;
        }
        return from;
    };
    SampleIndex stride = kNode;
    while (from < to) {
        if (from % kNode != 0 || to - from < kNode) {
            const SampleIndex end = std::min(to, (from / kNode + 1) * kNode);
            const SampleIndex found = firstDifferent(end);
            if (found < end) return found;
            continue;
        }
        const SampleIndex end = std::min(from + stride, to / kNode * kNode);
        if (allAre(model_.span(from, end), value)) {
            from = end;
            stride *= 2;
        } else if (end - from == kNode) {
            return firstDifferent(end);
        } else {
            stride = std::max(kNode, stride / 4);
        }
    }
    return to;
}

}  // namespace inputs
