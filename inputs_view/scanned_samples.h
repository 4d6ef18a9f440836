// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of the received text read into memory as they arrive, two bytes each, and
// answered by scanning: the window's source until the inputs model summarises the hold.
#pragma once

#include <cstdint>
#include <vector>

#include "received_lines.h"
#include "sample_source.h"

namespace inputs_view {

// A piece is a value when it begins a line, ends with its line break, and its text is one by
// the model's value rule.
Sample sampleOf(const reading::ReceivedLines& lines, std::size_t piece);

class ScannedSamples final : public SampleSource {
public:
    explicit ScannedSamples(const reading::ReceivedLines& lines) : lines_(lines) { readOn(); }

    // Reads the pieces completed since the last call.
    void readOn();
    void clear() { codes_.clear(); }

    SampleIndex sampleCount() const override { return codes_.size(); }
    Sample sample(SampleIndex k) const override;
    void columns(std::span<const SampleIndex> edges, std::span<ColumnSummary> out) const override;
    Counts counts(SampleIndex from, SampleIndex to) const override;
    std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge,
                                        bool forward) const override;
    // Read from the text alone, samples have no times.
    std::optional<inputs::SampleTime> timeOf(SampleIndex) const override { return std::nullopt; }
    std::unique_ptr<PatternSearch> search(inputs::Pattern pattern, SampleIndex from,
                                          bool forward) const override;

private:
    static constexpr std::uint16_t kGap = 0x100;
    const reading::ReceivedLines& lines_;
    std::vector<std::uint16_t> codes_;  // a value, or kGap
};

}  // namespace inputs_view
