// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_local_time.h"

namespace inputs {

// Uses localtime_r, which fills the caller's own tm instead of one shared by the process.
std::tm localCalendarTime(std::int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace inputs
