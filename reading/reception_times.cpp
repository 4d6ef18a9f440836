// SPDX-License-Identifier: GPL-3.0-or-later
#include "reception_times.h"

#include <chrono>

namespace reading {

TickStamp readClocks() {
    using std::chrono::duration_cast;
    using std::chrono::nanoseconds;
    // The steady clock's epoch is arbitrary, so only differences between its stamps mean anything.
    const auto monotonic = std::chrono::steady_clock::now().time_since_epoch();
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return {duration_cast<nanoseconds>(monotonic).count(),
            duration_cast<nanoseconds>(wall).count()};
}

std::int64_t byteTimeNs(std::int32_t baud, std::int16_t parity, std::int16_t dataBits,
                        std::int16_t stopBits) {
    // Without a positive rate there is no byte time, and zero would divide below.
    if (baud <= 0) return 0;
    // In half bits, for one and a half stop bits.
    const std::int64_t halfBits =
        2 * (1 + dataBits + (parity != 0 ? 1 : 0)) + (stopBits == 2   ? 4
                                                      : stopBits == 1 ? 3
                                                                      : 2);
    // Multiplied first, so that only the final division truncates: 9600 Bd, 8 data bits, no parity
    // and `stopBits` 0 make 20 half bits, 1041666 ns.
    return halfBits * 500'000'000 / baud;
}

}  // namespace reading
