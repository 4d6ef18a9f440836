// SPDX-License-Identifier: GPL-3.0-or-later
// Counters per block of 1024 samples (per input the changes and the value samples high, and the
// gaps), kept in the summaries' store, with running sums every 1024 blocks kept in memory: the
// counts before any block boundary are a running sum and at most 1023 blocks' counters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunked_log.h"
#include "samples.h"

namespace inputs {

// Counts, and what the next sample's change is counted from: the last value before it.
struct Tally {
    Counts counts;
    bool hasLast = false;
    std::uint8_t last = 0;
};

// Counts samples in lanes of 16 bits, one per input, four inputs to a 64-bit word.
class SampleCounter {
public:
    void add(Sample sample) {
        if (!sample.isValue) {
            ++gaps_;
            return;
        }
        ++values_;
        highLow_ += spread(sample.value & 0x0F);
        highHigh_ += spread(sample.value >> 4);
        if (hasLast_) {
            const unsigned changed = sample.value ^ last_;
            changesLow_ += spread(changed & 0x0F);
            changesHigh_ += spread(changed >> 4);
        }
        hasLast_ = true;
        last_ = sample.value;
    }
    // Adds what it counted to `tally`, whose last value it began from, and starts again from
    // the value it ended with.
    void moveInto(Tally& tally);
    bool hasLast() const { return hasLast_; }
    std::uint8_t last() const { return last_; }
    // For a counter that goes on from `tally`'s end.
    void continueFrom(const Tally& tally) {
        hasLast_ = tally.hasLast;
        last_ = tally.last;
    }

private:
    static std::uint64_t spread(unsigned fourBits) { return kSpread[fourBits]; }
    static constexpr std::array<std::uint64_t, 16> kSpread = [] {
        std::array<std::uint64_t, 16> table{};
        for (unsigned v = 0; v < 16; ++v)
            for (unsigned b = 0; b < 4; ++b)
                if ((v >> b) & 1) table[v] |= std::uint64_t{1} << (16 * b);
        return table;
    }();

    std::uint64_t highLow_ = 0, highHigh_ = 0, changesLow_ = 0, changesHigh_ = 0;
    std::uint32_t values_ = 0, gaps_ = 0;
    bool hasLast_ = false;
    std::uint8_t last_ = 0;
};

class BlockCounters {
public:
    static constexpr SampleIndex kBlockSamples = 1024;
    static constexpr SampleIndex kBlocksPerSum = 1024;

    explicit BlockCounters(SummaryStore& store) : log_(store, sizeof(Record)) {}

    bool makeRoomFor(std::size_t samples);
    void add(Sample sample) {
        block_.add(sample);
        if (++inBlock_ == kBlockSamples) completeBlock();
    }
    void clear();

    SampleIndex size() const { return log_.size() * kBlockSamples + inBlock_; }
    // The tally of every sample before `k`, which lies at a block boundary or at the end.
    Tally before(SampleIndex k) const;
    // The counts of the whole hold, with the last value.
    Tally all() const;

    std::size_t memoryBytes() const;
    std::size_t storedBytes() const { return log_.storedBytes(); }

private:
    struct Record {
        std::array<std::uint16_t, kInputCount> changes;
        std::array<std::uint16_t, kInputCount> high;
        std::uint16_t gaps;
        std::uint8_t hasLast;  // at the block's end
        std::uint8_t last;
    };
    void completeBlock();

    ChunkedLog log_;
    SampleCounter block_;
    SampleIndex inBlock_ = 0;
    Tally sum_;                // of the blocks complete
    std::vector<Tally> sums_;  // of the blocks before 0, 1024, 2048, ...
};

}  // namespace inputs
