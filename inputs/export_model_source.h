// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' model as the exports read it: its stamped samples (those after the last tick's
// end have no time yet), and its summary to skip stretches without a change. The model reads a
// sample's value from the text one at a time (some microseconds each): only where its node of
// the summary holds more than one value, and for changes only, and the VCD, little besides the
// changes.
#pragma once

#include "export_source.h"
#include "inputs_model.h"

namespace inputs {

class ModelExportSource final : public ExportSource {
public:
    explicit ModelExportSource(const InputsModel& model) : model_(model) {}

    SampleIndex sampleCount() const override { return model_.stampedCount(); }
    void read(SampleIndex from, std::span<ExportedSample> out) const override;
    std::string gapText(SampleIndex k) const override { return model_.sampleText(k); }
    SampleIndex nextDifferent(SampleIndex from, SampleIndex to, std::uint8_t value) const override;

private:
    const InputsModel& model_;
};

}  // namespace inputs
