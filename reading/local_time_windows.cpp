// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "value_log.h"

namespace reading {

// One call supplies all three parts, so they belong to the same moment.
TimeOfDay localTimeOfDay() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wHour, local.wMinute, local.wSecond};
}

}  // namespace reading
