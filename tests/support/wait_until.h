// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for something that happens in another thread, process or the kernel.
#pragma once

#include <chrono>
#include <thread>

// Asks `condition` again and again, a moment apart, until it holds or `budget` has run out; true
// when it held. The condition may act too (tick a timer, read a byte), since it runs each time.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds budget,
               std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
    const auto giveUp = std::chrono::steady_clock::now() + budget;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}
