// SPDX-License-Identifier: GPL-3.0-or-later
// What the eight lamps show, as a logic probe does: the level of each input in the last value of
// the last tick, since when, and a pulse memory: an input that changed more than once within one
// tick (and so may be back where it was) flashes for kFlashMs from that tick.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace inputs_view {

struct TickTime {
    std::int64_t monotonicMs = 0;
    std::int64_t wallClockMs = 0;  // since the epoch, for the time of day
};

class LampStates {
public:
    static constexpr std::int64_t kFlashMs = 200;
    // A tick's changes are the last tick's until the next is due, with room for its lateness.
    static constexpr std::int64_t kTickMs = 150;

    // What a tick brought: its first and last value, and how often each input changed between
    // them.
    struct Tick {
        std::uint8_t first = 0, last = 0;
        std::array<std::uint64_t, 8> changes{};
    };
    void tick(const Tick& brought, TickTime at);
    void clear() { *this = LampStates(); }

    bool hasValue() const { return last_.has_value(); }
    std::uint8_t value() const { return last_.value_or(0); }
    bool high(int input) const { return (value() >> input) & 1; }
    // When the input took its level (the first value's tick for one that never changed).
    TickTime since(int input) const { return since_[input]; }
    // How often the input changed in the last tick, told at `nowMs`: none once the next tick
    // is due (Form1 tells only the ticks that bring bytes, so a quiet one is not told).
    std::uint64_t changesInLastTick(int input, std::int64_t nowMs) const {
        return nowMs - lastTickMs_ < kTickMs ? lastTickChanges_[input] : 0;
    }
    bool flashing(int input, std::int64_t nowMs) const { return nowMs < flashUntil_[input]; }
    // When the next flash ends, for a repaint then; nothing while none flashes.
    std::optional<std::int64_t> nextFlashEnd(std::int64_t nowMs) const;

private:
    std::optional<std::uint8_t> last_;
    std::array<TickTime, 8> since_{};
    std::array<std::uint64_t, 8> lastTickChanges_{};
    std::int64_t lastTickMs_ = 0;
    std::array<std::int64_t, 8> flashUntil_{};
};

}  // namespace inputs_view
