// SPDX-License-Identifier: GPL-3.0-or-later
// Time on the monotonic clock, for pacing bytes and pauses; a stop signal ends any sleep.
#pragma once

#include <csignal>
#include <time.h>

namespace sim {

// Set from the signal handler when the simulator is asked to stop.
using StopFlag = volatile std::sig_atomic_t;

timespec now();
bool earlier(const timespec& a, const timespec& b);
timespec later(timespec from, long long nanoseconds);
// Sleeps until `until`; false when `stopping` was set or the sleep failed.
bool sleepUntil(const timespec& until, const StopFlag& stopping);

}  // namespace sim
