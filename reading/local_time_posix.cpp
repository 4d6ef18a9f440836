// SPDX-License-Identifier: GPL-3.0-or-later
#include <ctime>

#include "value_log.h"

namespace reading {

// Uses localtime_r, which fills the local struct instead of a static one shared between threads.
TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace reading
