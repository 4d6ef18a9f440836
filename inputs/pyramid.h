// SPDX-License-Identifier: GPL-3.0-or-later
// The pyramid over the samples: level 0 a node per 32 samples, each level above a node per 32
// nodes below. A node holds which inputs were ever high (OR of the values), always high (AND),
// the smallest and largest value, and whether it holds gaps. Complete nodes are kept in the
// summaries' store; the samples after the last complete node are kept as they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "chunked_log.h"
#include "samples.h"

namespace inputs {

struct Node {
    std::uint8_t everHigh = 0;
    std::uint8_t alwaysHigh = 0xFF;
    std::uint8_t min = 0xFF;
    std::uint8_t max = 0;
    std::uint8_t hasGap = 0;

    bool hasValue() const { return min <= max; }
    void add(Sample sample) {
        if (!sample.isValue) {
            hasGap = 1;
            return;
        }
        everHigh |= sample.value;
        alwaysHigh &= sample.value;
        min = std::min(min, sample.value);
        max = std::max(max, sample.value);
    }
    void add(const Node& node) {
        everHigh |= node.everHigh;
        alwaysHigh &= node.alwaysHigh;
        min = std::min(min, node.min);
        max = std::max(max, node.max);
        hasGap |= node.hasGap;
    }
    // Whether a value sample inside may match `pattern`.
    bool mayMatch(Pattern pattern) const {
        const std::uint8_t ones = pattern.bits & pattern.mask;
        const std::uint8_t zeros = static_cast<std::uint8_t>(~pattern.bits & pattern.mask);
        if (!hasValue() || (everHigh & ones) != ones || (alwaysHigh & zeros) != 0) return false;
        return pattern.mask != 0xFF || (pattern.bits >= min && pattern.bits <= max);
    }
};
static_assert(sizeof(Node) == 5);

class Pyramid {
public:
    static constexpr int kFanoutBits = 5;
    static constexpr std::size_t kFanout = std::size_t{1} << kFanoutBits;
    static constexpr int kLevels = 12;  // 32^12 samples is past any hold

    explicit Pyramid(SummaryStore& store);

    // Samples a node of `level` spans.
    static constexpr SampleIndex nodeSamples(int level) {
        return SampleIndex{1} << (kFanoutBits * (level + 1));
    }

    bool makeRoomFor(std::size_t samples);
    void add(Sample sample) {
        tail_[tailCount_] = sample;
        building_[0].add(sample);
        if (++tailCount_ == kFanout) completeLevel0();
        ++count_;
    }
    void clear();

    SampleIndex size() const { return count_; }
    // The complete nodes of `level`, and one of them.
    SampleIndex nodeCount(int level) const { return logs_[level].size(); }
    Node node(int level, SampleIndex index) const {
        Node node;
        logs_[level].read(index, &node);
        return node;
    }
    // Where the samples that no complete node holds begin, and one of them.
    SampleIndex tailBegin() const { return count_ - tailCount_; }
    Sample tailSample(SampleIndex k) const { return tail_[k - tailBegin()]; }

    std::size_t memoryBytes() const;
    std::size_t storedBytes() const;

private:
    void completeLevel0();

    std::array<ChunkedLog, kLevels> logs_;
    std::array<Node, kLevels> building_{};  // the node each level is gathering
    std::array<Sample, kFanout> tail_{};
    std::size_t tailCount_ = 0;
    SampleIndex count_ = 0;
};

}  // namespace inputs
