// SPDX-License-Identifier: GPL-3.0-or-later
// The times of samples, as the model gives them: from the stamps of the ticks that brought
// them, about ±0.1 s (a tick is 100 ms; see the README).
#pragma once

#include <cstdint>

#include "reception_times.h"
#include "samples.h"

namespace inputs {

using reading::TickStamp;

struct SampleTime {
    std::int64_t sinceFirstNs = 0;  // from the hold's first sample, by the monotonic clock
    std::int64_t wallClockNs = 0;   // its time of day, since 1970-01-01 00:00 UTC
    // Its tick came late (the timer was held up, or the machine slept): the sample came at
    // some time between the tick before and this one.
    bool uncertain = false;
    bool operator==(const SampleTime&) const = default;
};

// What a time axis shows besides the samples: the stretches without reception, and where the
// time of day jumped (the wall clock set, or a sleep: the monotonic clock stops in it).
struct Event {
    enum class Kind { Start, Stop, DeviceLost, ClockJump };
    Kind kind = Kind::Start;
    SampleIndex at = 0;  // the first sample after it
    TickStamp stamp;
    bool operator==(const Event&) const = default;
};

}  // namespace inputs
