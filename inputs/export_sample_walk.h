// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of a range that an export writes, in order and a slice at a time: every sample,
// or only those where something changes (the first, each gap, the sample after a gap, each
// value other than the value before it). Changes are looked for in the samples read, a small
// batch at a time, and where a batch ends in a stretch without one, the source's summary skips
// the rest of that stretch.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "export_source.h"

namespace inputs {

class ExportSampleWalk {
public:
    enum class Rows { Every, Changes };

    ExportSampleWalk(const ExportSource& source, SampleIndex from, SampleIndex to, Rows rows)
        : source_(source), at_(from), to_(to), rows_(rows) {}

    // Calls row(k, sample) for each row among the next samples, until about `budget` samples
    // have been looked at (a skip costs as much as a batch). False once the range is done.
    template <typename Row>
    bool walk(std::size_t budget, Row&& row);

    SampleIndex position() const { return at_; }

private:
    static constexpr std::size_t kBatch = 256;
    // Small, as the samples after a change mostly repeat it, and reading them may cost more
    // than skipping them by the summary.
    static constexpr std::size_t kChangesBatch = 32;

    bool isRow(const ExportedSample& sample) const {
        return rows_ == Rows::Every || !previous_ || !previous_->isValue || !sample.isValue ||
               sample.value != previous_->value;
    }

    const ExportSource& source_;
    SampleIndex at_;
    SampleIndex to_;
    Rows rows_;
    std::optional<ExportedSample> previous_;  // the last row's sample
    std::array<ExportedSample, kBatch> batch_{};
};

template <typename Row>
bool ExportSampleWalk::walk(std::size_t budget, Row&& row) {
    const std::size_t batch = rows_ == Rows::Every ? kBatch : kChangesBatch;
    while (budget > 0 && at_ < to_) {
        const std::size_t count = static_cast<std::size_t>(std::min<SampleIndex>(batch, to_ - at_));
        const std::span<ExportedSample> samples(batch_.data(), count);
        source_.read(at_, samples);
        bool lastIsRow = false;
        for (std::size_t i = 0; i < count; ++i) {
            lastIsRow = isRow(samples[i]);
            if (!lastIsRow) continue;
            row(at_ + i, samples[i]);
            previous_ = samples[i];
        }
        at_ += count;
        budget -= std::min(budget, count);
        if (!lastIsRow && rows_ == Rows::Changes && at_ < to_) {
            at_ = source_.nextDifferent(at_, to_, previous_->value);
            budget -= std::min(budget, kBatch);
        }
    }
    return at_ < to_;
}

}  // namespace inputs
