// SPDX-License-Identifier: GPL-3.0-or-later
// What the status tooltip keeps up to date while a port is open: which port with which
// settings, how much has come, and whether the line has been silent for long.
#pragma once

#include <cstdint>
#include <string>

namespace reading {

// Polls without a byte before the tooltip adds a hint to check the port and the rate: three
// seconds of the window's 100 ms ticks.
inline constexpr int kSilentPollsBeforeHint = 30;

struct Reception {
    bool active = false;      // from a successful start until a stop or the next start
    std::string typedHint;    // which port the typed text reads as, when it may mean another
    std::string port;         // the port's description, as the port box's tooltip gives it
    std::string settings;     // "1200 Bd, 8 datových bitů, bez parity, 1 stop bit"
    std::uint64_t bytes = 0;  // read since the start
    int silentPolls = 0;      // since the last byte or the start, counting up to the hint
};

}  // namespace reading
