// SPDX-License-Identifier: GPL-3.0-or-later
// The hold's inputs model as the window asks it.
#pragma once

#include "inputs_model.h"
#include "sample_source.h"

namespace inputs_view {

// Answers the window's questions about samples by handing them to an inputs::InputsModel, keeping
// no samples or results of its own. Most calls pass straight through; edge and pattern searches
// first turn the window's bool direction into the model's enum. What a call returns therefore
// follows the model's state at that moment.
class ModelSamples final : public SampleSource {
public:
    explicit ModelSamples(const inputs::InputsModel& model) : model_(model) {}

    SampleIndex sampleCount() const override { return model_.sampleCount(); }
    Sample sample(SampleIndex k) const override { return model_.sample(k); }
    std::size_t readSamples(SampleIndex from, std::span<Sample> out) const override {
        return model_.readSamples(from, out);
    }
    ColumnSummary span(SampleIndex from, SampleIndex to) const override {
        return model_.span(from, to);
    }
    void columns(std::span<const SampleIndex> edges, std::span<ColumnSummary> out) const override {
        model_.spans(edges, out);
    }
    Counts counts(SampleIndex from, SampleIndex to) const override {
        return model_.counts(from, to);
    }
    using SampleSource::findEdge;
    // An override alone would hide the base's four-argument findEdge(), hence the
    // using-declaration above; that shorter form arrives here with limit as nullopt.
    std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge, bool forward,
                                        std::optional<SampleIndex> limit) const override {
        return model_.findEdge(from, input, edge,
                               forward ? inputs::Direction::Forward : inputs::Direction::Backward,
                               0, limit);
    }
    std::optional<inputs::SampleTime> timeOf(SampleIndex k) const override {
        return model_.timeOf(k);
    }
    SampleIndex stampedCount() const override { return model_.stampedCount(); }
    void firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                            std::span<SampleIndex> out) const override {
        model_.firstAtOrAfterEach(ascendingNs, out);
    }
    std::optional<std::int64_t> sinceFirstNs(std::int64_t monotonicNs) const override {
        return model_.sinceFirstNs(monotonicNs);
    }
    const std::vector<inputs::Event>& events() const override { return model_.events(); }
    std::optional<std::int64_t> periodEstimateNs() const override {
        return model_.periodEstimateNs();
    }
    std::unique_ptr<PatternSearch> search(inputs::Pattern pattern, SampleIndex from,
                                          bool forward) const override;

private:
    // Held by reference and handed on to the searches made here, so the model must outlive this
    // object and those searches.
    const inputs::InputsModel& model_;
};

}  // namespace inputs_view
