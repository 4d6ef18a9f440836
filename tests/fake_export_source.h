// SPDX-License-Identifier: GPL-3.0-or-later
// The samples an export reads, as a plain list: values, gaps with their text, times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export_source.h"

// Keeps an export's samples in a vector and answers the ExportSource queries from it. Tests fill
// it through value() and gap(), which both go through add(), the one place where times are set;
// each time builds on the last sample's, so the order of calls fixes the timeline.
class FakeExportSource : public inputs::ExportSource {
public:
    struct Sample {
        inputs::ExportedSample sample;
        std::string text;  // a gap's received bytes
    };

    // The next sample `stepNs` after the last one.
    void value(std::uint8_t value, std::int64_t stepNs = 400'000, bool uncertain = false) {
        // The two zeros are the times, which add() overwrites.
        add({true, uncertain, value, 0, 0}, {}, stepNs);
    }
    void gap(std::string text, std::int64_t stepNs = 400'000, bool uncertain = false) {
        add({false, uncertain, 0, 0, 0}, std::move(text), stepNs);
    }

    inputs::SampleIndex sampleCount() const override { return samples_.size(); }
    void read(inputs::SampleIndex from, std::span<inputs::ExportedSample> out) const override {
        // Unchecked: from plus the size of out must not pass sampleCount().
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = samples_[from + i].sample;
    }
    std::string gapText(inputs::SampleIndex k) const override { return samples_[k].text; }
    inputs::SampleIndex nextDifferent(inputs::SampleIndex from, inputs::SampleIndex to,
                                      std::uint8_t value) const override {
        ++skips;
        // A gap stores the value 0, so without the isValue test a search from a run of zeros would
        // run over it. Samples 5, 5, gap asked from 0 to 3 for 5 give 2; with no difference found,
        // the result is `to`.
        while (from < to && samples_[from].sample.isValue && samples_[from].sample.value == value)
            ++from;
        return from;
    }

    const std::vector<Sample>& samples() const { return samples_; }
    // 1 January 2027, 13:59:09.123 UTC: the first sample's time of day.
    static constexpr std::int64_t kStartWallClockNs = 1'798'811'949'123'000'000;
    // Counts calls of nextDifferent, not samples passed; mutable because that query is const.
    mutable std::size_t skips = 0;

private:
    void add(inputs::ExportedSample sample, std::string text, std::int64_t stepNs) {
        // The first sample is at 0 whatever its step; with the default step the second is at
        // 400,000 ns and the third at 800,000.
        const std::int64_t since =
            samples_.empty() ? 0 : samples_.back().sample.sinceFirstNs + stepNs;
        sample.sinceFirstNs = since;
        sample.wallClockNs = kStartWallClockNs + since;
        samples_.push_back({sample, std::move(text)});
    }
    std::vector<Sample> samples_;
};
