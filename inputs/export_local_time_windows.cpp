// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_local_time.h"

namespace inputs {

// Takes the 64-bit routine by name, whatever time_t is; its arguments run opposite to
// localtime_r's.
std::tm localCalendarTime(std::int64_t secondsSince1970) {
    const __time64_t time = secondsSince1970;
    std::tm local{};
    _localtime64_s(&local, &time);
    return local;
}

}  // namespace inputs
