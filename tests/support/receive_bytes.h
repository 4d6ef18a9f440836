// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what the serial library hands out, as the program's poll does, in a test.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "rs232.h"
#include "wait_until.h"

// Collects what READBYTE hands out until `count` bytes came or a generous wait ran out.
inline std::string receive(std::int16_t port, std::size_t count) {
    std::string got;
    waitUntil(
        [&] {
            for (std::int16_t code; got.size() < count && (code = READBYTE(port)) != -1;)
                got.push_back(static_cast<char>(code));
            return got.size() >= count;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(1));
    return got;
}
