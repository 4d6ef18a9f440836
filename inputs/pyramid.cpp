// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid.h"

#include <utility>

namespace inputs {

namespace {
// Keeps the pyramid's complete nodes in one log per level: makeRoomFor() reserves space ahead of
// the adds, and completeLevel0() carries each filled node upward.
template <std::size_t... I>
std::array<ChunkedLog, sizeof...(I)> makeLogs(SummaryStore& store, std::index_sequence<I...>) {
    return {((void)I, ChunkedLog(store, sizeof(Node)))...};
}
}  // namespace

Pyramid::Pyramid(SummaryStore& store)
    : logs_(makeLogs(store, std::make_index_sequence<kLevels>())) {}

// Each level that the samples may reach gets room for the nodes they may complete there.
bool Pyramid::makeRoomFor(std::size_t samples) {
    for (int level = 0; level < kLevels; ++level) {
        const SampleIndex reach = count_ + samples;
        if (reach < nodeSamples(level)) break;
        // The + 1 covers a node already begun: 33 samples after 31 complete two nodes of level 0,
        // which is 33 / 32 + 1.
        if (!logs_[level].makeRoomFor(samples / nodeSamples(level) + 1)) return false;
    }
    return true;
}

void Pyramid::completeLevel0() {
    tailCount_ = 0;
    for (int level = 0; level < kLevels; ++level) {
        logs_[level].append(&building_[level]);
        // Folded into the level above before the reset below empties it.
        if (level + 1 < kLevels) building_[level + 1].add(building_[level]);
        building_[level] = Node{};
        // The node above is complete only at every 32nd node here: sample 1024 completes one in
        // level 0 and one in level 1, then stops.
        if (logs_[level].size() % kFanout != 0) break;
    }
}

void Pyramid::clear() {
    for (ChunkedLog& log : logs_) log.clear();
    building_ = {};
    tailCount_ = 0;
    count_ = 0;
}

std::size_t Pyramid::memoryBytes() const {
    std::size_t bytes = sizeof(*this);
    for (const ChunkedLog& log : logs_) bytes += log.memoryBytes();
    return bytes;
}

std::size_t Pyramid::storedBytes() const {
    std::size_t bytes = 0;
    for (const ChunkedLog& log : logs_) bytes += log.storedBytes();
    return bytes;
}

}  // namespace inputs
