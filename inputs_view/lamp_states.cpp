// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp_states.h"

namespace inputs_view {

void LampStates::tick(const Tick& brought, TickTime at) {
    lastTickChanges_ = brought.changes;
    lastTickMs_ = at.monotonicMs;
    if (!last_) {
        since_.fill(at);
    } else {
        // Adds the step between two ticks, which brought.changes leaves out: 0x01 last, then 0x03
        // first, gives input 1 one more.
        for (int b = 0; b < 8; ++b) lastTickChanges_[b] += ((*last_ ^ brought.first) >> b) & 1;
    }
    for (int b = 0; b < 8; ++b) {
        if (lastTickChanges_[b] > 0) since_[b] = at;
        if (lastTickChanges_[b] > 1) flashUntil_[b] = at.monotonicMs + kFlashMs;
    }
    // Stored only now, since the comparison above needs the previous tick's value.
    last_ = brought.last;
}

std::optional<std::int64_t> LampStates::nextFlashEnd(std::int64_t nowMs) const {
    std::optional<std::int64_t> next;
    for (const std::int64_t until : flashUntil_)
        if (until > nowMs && (!next || until < *next)) next = until;
    return next;
}

}  // namespace inputs_view
