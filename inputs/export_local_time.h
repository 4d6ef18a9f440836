// SPDX-License-Identifier: GPL-3.0-or-later
// The local date and time of day of a moment, as the exports write it.
#pragma once

#include <cstdint>
#include <ctime>

namespace inputs {

std::tm localCalendarTime(std::int64_t secondsSince1970);

}  // namespace inputs
