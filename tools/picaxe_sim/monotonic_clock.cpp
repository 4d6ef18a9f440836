// SPDX-License-Identifier: GPL-3.0-or-later
#include "monotonic_clock.h"

#include <cerrno>

namespace sim {

// Reads the monotonic clock, which setting the date or time doesn't move.
timespec now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Carries whole seconds over, so with a `nanoseconds` that isn't negative tv_nsec stays below one
// second: 5 s 900'000'000 ns plus 500'000'000 makes a total of 1'400'000'000, hence 6 s
// 400'000'000 ns.
timespec later(timespec from, long long nanoseconds) {
    const long long total = from.tv_nsec + nanoseconds;
    from.tv_sec += static_cast<time_t>(total / 1'000'000'000);
    from.tv_nsec = static_cast<long>(total % 1'000'000'000);
    return from;
}

bool sleepUntil(const timespec& until, const StopFlag& stopping) {
    while (!stopping) {
        // The deadline is absolute, so going round again after EINTR doesn't lengthen the sleep.
        const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        if (result == 0) return !stopping;
        if (result != EINTR) return false;
    }
    return false;
}

}  // namespace sim
