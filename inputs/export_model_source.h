// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' model as the exports read it: its stamped samples (those after the last tick's
// end have no time yet), and its summary to skip stretches without a change. The samples are
// read on through the text and the tick index from one read to the next, as an export reads
// them in order.
#pragma once

#include <vector>

#include "export_source.h"
#include "inputs_model.h"

namespace inputs {

class ModelExportSource final : public ExportSource {
public:
    explicit ModelExportSource(const InputsModel& model) : model_(model), reader_(model) {}

    SampleIndex sampleCount() const override { return model_.stampedCount(); }
    void read(SampleIndex from, std::span<ExportedSample> out) const override;
    std::string gapText(SampleIndex k) const override { return model_.sampleText(k); }
    SampleIndex nextDifferent(SampleIndex from, SampleIndex to, std::uint8_t value) const override;

private:
    const InputsModel& model_;
    // What the reads go on from, and the room they read into.
    mutable SampleReader reader_;
    mutable std::vector<Sample> samples_;
    mutable std::vector<SampleTime> times_;
};

}  // namespace inputs
