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

// A node that holds one value alone gives its samples without reading the text, which costs
// some microseconds a sample.
void ModelExportSource::read(SampleIndex from, std::span<ExportedSample> out) const {
    bool uniform = false;  // the node holds nodeValue alone
    std::uint8_t nodeValue = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const SampleIndex k = from + i;
        if (i == 0 || k % kNode == 0) {
            const SampleIndex node = k / kNode * kNode;
            const Span span = model_.span(node, std::min(node + kNode, sampleCount()));
            uniform = !span.hasGap && span.hasValue && span.min == span.max;
            nodeValue = span.min;
        }
        const Sample sample = uniform ? Sample{true, nodeValue} : model_.sample(k);
        const SampleTime time = model_.timeOf(k).value_or(SampleTime{});
        out[i] = {sample.isValue, time.uncertain, sample.value, time.sinceFirstNs,
                  time.wallClockNs};
    }
}

// Strides that double while the summary rules a stretch out and halve where it doesn't, on
// node boundaries, down to one node, which is read sample by sample.
SampleIndex ModelExportSource::nextDifferent(SampleIndex from, SampleIndex to,
                                             std::uint8_t value) const {
    SampleIndex stride = kNode;
    while (from < to) {
        const SampleIndex aligned = (from + stride) / kNode * kNode;
        const SampleIndex end = std::min(to, aligned > from ? aligned : from + kNode);
        if (allAre(model_.span(from, end), value)) {
            from = end;
            stride *= 2;
        } else if (end - from <= kNode) {
            for (; from < end; ++from) {
                const Sample sample = model_.sample(from);
                if (!sample.isValue || sample.value != value) return from;
            }
        } else {
            stride = std::max(kNode, stride / 4);
        }
    }
    return to;
}

}  // namespace inputs
