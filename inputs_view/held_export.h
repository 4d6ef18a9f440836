// SPDX-License-Identifier: GPL-3.0-or-later
// The window's samples as the exports read them: values with their times, a gap's bytes.
#pragma once

#include "export_source.h"
#include "received_lines.h"
#include "sample_source.h"

namespace inputs_view {

class HeldExport final : public inputs::ExportSource {
public:
    // The first `count` samples of `source`, sample k being piece k of `lines`.
    HeldExport(const SampleSource& source, const reading::ReceivedLines& lines, SampleIndex count)
        : source_(source), lines_(lines), count_(count) {}

    inputs::ExportIndex sampleCount() const override { return count_; }
    void read(inputs::ExportIndex from, std::span<inputs::ExportedSample> out) const override;
    std::string gapText(inputs::ExportIndex k) const override;
    inputs::ExportIndex nextDifferent(inputs::ExportIndex from, inputs::ExportIndex to,
                                      std::uint8_t value) const override;

private:
    const SampleSource& source_;
    const reading::ReceivedLines& lines_;
    SampleIndex count_;
};

}  // namespace inputs_view
