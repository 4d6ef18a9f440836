// SPDX-License-Identifier: GPL-3.0-or-later
// What the exports read of the inputs' model: the samples in order with their times, a gap's
// text, and a summary that rules out stretches where nothing changes. Small, so that the exports
// are tested against a plain sequence and run on the model through one adapter.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "samples.h"

namespace inputs {

struct ExportedSample {
    bool isValue = false;    // false: a gap, a line that is not a value
    bool uncertain = false;  // its tick came late: its time may be off by more than usual
    std::uint8_t value = 0;
    std::int64_t sinceFirstNs = 0;  // from the hold's first sample
    std::int64_t wallClockNs = 0;   // the time of day, as nanoseconds since 1970 (UTC)
};

class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual SampleIndex sampleCount() const = 0;
    // Samples `from` to `from + out.size()`, all below sampleCount().
    virtual void read(SampleIndex from, std::span<ExportedSample> out) const = 0;
    // The received bytes of gap `k`, without the line break.
    virtual std::string gapText(SampleIndex k) const = 0;
    // The first sample in [from, to) that is a gap or a value other than `value`; `to` when
    // there is none. Meant to skip what the summary rules out without reading the text.
    virtual SampleIndex nextDifferent(SampleIndex from, SampleIndex to,
                                      std::uint8_t value) const = 0;
};

}  // namespace inputs
