// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_counters.h"

#include <new>

namespace inputs {

// Counts highs, changes, values and gaps by block, so that totals up to a block need no pass over
// all earlier ones. The block in progress packs four 16-bit counts into a word; moveInto() adds
// them to a tally and zeroes them, but keeps the last value for the next block. completeBlock()
// logs the block and adds it to a running sum, which before() and all() build on.
void SampleCounter::moveInto(Tally& tally) {
    for (int b = 0; b < 4; ++b) {
        const int shift = 16 * b;
        tally.counts.high[b] += (highLow_ >> shift) & 0xFFFF;
        tally.counts.high[b + 4] += (highHigh_ >> shift) & 0xFFFF;
        tally.counts.changes[b] += (changesLow_ >> shift) & 0xFFFF;
        tally.counts.changes[b + 4] += (changesHigh_ >> shift) & 0xFFFF;
    }
    tally.counts.values += values_;
    tally.counts.gaps += gaps_;
    if (hasLast_) {
        tally.hasLast = true;
        tally.last = last_;
    }
    highLow_ = highHigh_ = changesLow_ = changesHigh_ = 0;
    values_ = gaps_ = 0;
}

bool BlockCounters::makeRoomFor(std::size_t samples) {
    try {
        // Reserved here so that push_back() in completeBlock() need not allocate; the + 1 covers a
        // part group.
        sums_.reserve(sums_.size() + samples / (kBlockSamples * kBlocksPerSum) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return log_.makeRoomFor(samples / kBlockSamples + 1);
}

void BlockCounters::completeBlock() {
    // Before the block is added: sums_[n] holds the totals of the first n * kBlocksPerSum blocks.
    if (log_.size() % kBlocksPerSum == 0) sums_.push_back(sum_);
    Tally block;
    block_.moveInto(block);
    Record record{};
    for (int b = 0; b < kInputCount; ++b) {
        record.changes[b] = static_cast<std::uint16_t>(block.counts.changes[b]);
        record.high[b] = static_cast<std::uint16_t>(block.counts.high[b]);
    }
    record.gaps = static_cast<std::uint16_t>(block.counts.gaps);
    record.hasLast = block_.hasLast() ? 1 : 0;
    record.last = block_.last();
    log_.append(&record);
    for (int b = 0; b < kInputCount; ++b) {
        sum_.counts.changes[b] += block.counts.changes[b];
        sum_.counts.high[b] += block.counts.high[b];
    }
    sum_.counts.values += block.counts.values;
    sum_.counts.gaps += block.counts.gaps;
    sum_.hasLast = block_.hasLast();
    sum_.last = block_.last();
    inBlock_ = 0;
}

Tally BlockCounters::before(SampleIndex k) const {
    // Otherwise k is rounded down to its block's start; samples between that start and k are not
    // counted.
    if (k >= size()) return all();
    const SampleIndex blocks = k / kBlockSamples;
    // Needed before indexing: after exactly kBlocksPerSum blocks, sums_ has one entry and sums_[1]
    // does not exist yet.
    if (blocks == log_.size()) return sum_;
    // A running sum is kept from each kBlocksPerSum-th block on, the one before `blocks` too.
    const SampleIndex sum = blocks / kBlocksPerSum;
    Tally tally = sums_[sum];
    for (SampleIndex i = sum * kBlocksPerSum; i < blocks; ++i) {
        Record record;
        log_.read(i, &record);
        for (int b = 0; b < kInputCount; ++b) {
            tally.counts.changes[b] += record.changes[b];
            tally.counts.high[b] += record.high[b];
        }
        tally.counts.gaps += record.gaps;
        // The record stores no value count: what is not a gap is a value.
        tally.counts.values += kBlockSamples - record.gaps;
        if (record.hasLast) {
            tally.hasLast = true;
            tally.last = record.last;
        }
    }
    return tally;
}

Tally BlockCounters::all() const {
    Tally tally = sum_;
    // A copy, since moveInto() empties the counter it reads.
    SampleCounter block = block_;
    block.moveInto(tally);
    return tally;
}

void BlockCounters::clear() {
    log_.clear();
    block_ = {};
    inBlock_ = 0;
    sum_ = {};
    sums_.clear();
}

std::size_t BlockCounters::memoryBytes() const {
    return sizeof(*this) + log_.memoryBytes() + sums_.capacity() * sizeof(Tally);
}

}  // namespace inputs
