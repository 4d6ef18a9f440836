// SPDX-License-Identifier: GPL-3.0-or-later
// When the reading logic's events happened, by the two clocks a time of a line needs: the
// monotonic one, which orders them and measures intervals, and the wall clock, for the time
// of day. Both are read through a seam, so that tests give the times.
#pragma once

#include <cstdint>
#include <functional>

namespace reading {

struct TickStamp {
    std::int64_t monotonicNs = 0;
    std::int64_t wallClockNs = 0;  // since 1970-01-01 00:00 UTC
    bool operator==(const TickStamp&) const = default;
};

using TickClock = std::function<TickStamp()>;
// The system's steady clock and its wall clock, read one after the other.
TickStamp readClocks();

// What the reading logic tells the window besides the bytes, for the lines' times.
struct ReceptionEvent {
    enum class Kind { Started, Stopped, DeviceLost };
    Kind kind = Kind::Started;
    TickStamp stamp;
    // For Started: how long a byte takes on the line (start bit, data bits, parity bit, stop
    // bits at the baud rate in use), in nanoseconds.
    std::int64_t byteTimeNs = 0;
};

// A byte's time on a line with these settings (as a start passes them to the library): one
// start bit, `dataBits`, a parity bit unless `parity` is 0, and 1 or 2 stop bits (`stopBits`
// 0 is one, 1 is one and a half, 2 is two).
std::int64_t byteTimeNs(std::int32_t baud, std::int16_t parity, std::int16_t dataBits,
                        std::int16_t stopBits);

}  // namespace reading
