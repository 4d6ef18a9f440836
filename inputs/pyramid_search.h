// SPDX-License-Identifier: GPL-3.0-or-later
// Searches over the samples that skip whatever node can't hold what is looked for, climbing to
// the largest node that starts where the search stands and going down only into the nodes
// that may hold it; the samples are read from the text only inside level-0 nodes left.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "pyramid.h"
#include "text_reader.h"

namespace inputs {

struct SearchResult {
    std::optional<SampleIndex> found;
    Sample sample;              // the one found
    SampleIndex stoppedAt = 0;  // where a search out of budget goes on from
    bool outOfBudget = false;
};

// The first sample of [from, to) that `matches`, where a node that `mayHold` says no to holds
// none. Reads at most about `*budget` samples when `budget` is given, counting them off.
template <typename MayHold, typename Matches>
SearchResult findForward(const Pyramid& pyramid, TextReader& reader, SampleIndex from,
                         SampleIndex to, MayHold mayHold, Matches matches,
                         std::size_t* budget = nullptr) {
    constexpr SampleIndex kNode = Pyramid::kFanout;
    to = std::min(to, pyramid.size());
    SampleIndex k = from;
    while (k < to) {
        if (budget != nullptr && *budget == 0) return {std::nullopt, {}, k, true};
        if (k % kNode != 0 || k >= pyramid.tailBegin()) {
            if (budget != nullptr) --*budget;
            if (const Sample sample = reader.at(k); matches(sample)) return {k, sample, k, false};
            ++k;
            continue;
        }
        int level = 0;
        while (level + 1 < Pyramid::kLevels && k % Pyramid::nodeSamples(level + 1) == 0 &&
               k / Pyramid::nodeSamples(level + 1) < pyramid.nodeCount(level + 1))
            ++level;
        for (;; --level) {
            const SampleIndex size = Pyramid::nodeSamples(level);
            if (!mayHold(pyramid.node(level, k / size))) {
                k += size;
                break;
            }
            if (level == 0) {
                std::array<Sample, kNode> samples;
                const auto count = static_cast<std::size_t>(std::min(kNode, to - k));
                reader.read(k, std::span(samples.data(), count));
                if (budget != nullptr) *budget -= std::min(*budget, count);
                for (std::size_t j = 0; j < count; ++j)
                    if (matches(samples[j])) return {k + j, samples[j], k + j, false};
                k += count;
                break;
            }
        }
    }
    return {std::nullopt, {}, to, false};
}

// The last sample of [from, to) that `matches`, as findForward does it from the other end;
// `stoppedAt` is then the end of what is left to search.
template <typename MayHold, typename Matches>
SearchResult findBackward(const Pyramid& pyramid, TextReader& reader, SampleIndex from,
                          SampleIndex to, MayHold mayHold, Matches matches,
                          std::size_t* budget = nullptr) {
    constexpr SampleIndex kNode = Pyramid::kFanout;
    to = std::min(to, pyramid.size());
    SampleIndex k = to;  // the samples before k are left
    while (k > from) {
        if (budget != nullptr && *budget == 0) return {std::nullopt, {}, k, true};
        if (k % kNode != 0 || k > pyramid.tailBegin() || k - from < kNode) {
            if (budget != nullptr) --*budget;
            if (const Sample sample = reader.at(k - 1); matches(sample))
                return {k - 1, sample, k - 1, false};
            --k;
            continue;
        }
        int level = 0;
        while (level + 1 < Pyramid::kLevels && k % Pyramid::nodeSamples(level + 1) == 0 &&
               k - from >= Pyramid::nodeSamples(level + 1))
            ++level;
        for (;; --level) {
            const SampleIndex size = Pyramid::nodeSamples(level);
            if (!mayHold(pyramid.node(level, k / size - 1))) {
                k -= size;
                break;
            }
            if (level == 0) {
                std::array<Sample, kNode> samples;
                reader.read(k - kNode, samples);
                if (budget != nullptr) *budget -= std::min<std::size_t>(*budget, kNode);
                for (SampleIndex j = kNode; j-- > 0;)
                    if (matches(samples[j]))
                        return {k - kNode + j, samples[j], k - kNode + j, false};
                k -= kNode;
                break;
            }
        }
    }
    return {std::nullopt, {}, from, false};
}

}  // namespace inputs
