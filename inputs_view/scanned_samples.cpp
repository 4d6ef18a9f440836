// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanned_samples.h"

#include <algorithm>
#include <bit>

namespace inputs_view {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<std::uint8_t> valueOf(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

Sample sampleOf(const reading::ReceivedLines& lines, std::size_t piece) {
    const std::size_t start = lines.start(piece);
    const bool beginsLine = start == 0 || lines.lineBreakEndsAt(start);
    const bool endsWithBreak = lines.isLineBreakAt(lines.end(piece));
    if (!beginsLine || !endsWithBreak) return {};
    const auto value = valueOf(lines.text(piece));
    if (!value) return {};
    return {true, *value};
}

void ScannedSamples::readOn() {
    // The last piece is still arriving.
    const std::size_t complete = lines_.pieceCount() - 1;
    for (std::size_t piece = codes_.size(); piece < complete; ++piece) {
        const Sample s = sampleOf(lines_, piece);
        codes_.push_back(s.isValue ? s.value : kGap);
    }
}

Sample ScannedSamples::sample(SampleIndex k) const {
    if (k >= codes_.size() || codes_[k] == kGap) return {};
    return {true, static_cast<std::uint8_t>(codes_[k])};
}

void ScannedSamples::columns(std::span<const SampleIndex> edges,
                             std::span<ColumnSummary> out) const {
    for (std::size_t c = 0; c < out.size(); ++c) {
        ColumnSummary column;
        const SampleIndex to = std::min<SampleIndex>(edges[c + 1], codes_.size());
        // The level each input had before the column, for counting its changes within it.
        std::optional<std::uint8_t> before;
        for (SampleIndex k = std::min<SampleIndex>(edges[c], codes_.size()); k-- > 0;)
            if (codes_[k] != kGap) {
                before = static_cast<std::uint8_t>(codes_[k]);
                break;
            }
        std::array<int, 8> changes{};
        for (SampleIndex k = edges[c]; k < to; ++k) {
            if (codes_[k] == kGap) {
                column.gap = true;
                continue;
            }
            const auto v = static_cast<std::uint8_t>(codes_[k]);
            column.value = true;
            column.everHigh |= v;
            column.alwaysHigh &= v;
            column.min = std::min(column.min, v);
            column.max = std::max(column.max, v);
            if (before)
                for (int b = 0; b < 8; ++b) changes[b] += ((*before ^ v) >> b) & 1;
            before = v;
        }
        for (int b = 0; b < 8; ++b)
            if (changes[b] > 1) column.busy |= static_cast<std::uint8_t>(1 << b);
        out[c] = column;
    }
}

Counts ScannedSamples::counts(SampleIndex from, SampleIndex to) const {
    Counts counts;
    to = std::min<SampleIndex>(to, codes_.size());
    std::optional<std::uint8_t> before;
    for (SampleIndex k = from; k < to; ++k) {
        if (codes_[k] == kGap) {
            ++counts.gaps;
            continue;
        }
        const auto v = static_cast<std::uint8_t>(codes_[k]);
        ++counts.values;
        for (int b = 0; b < 8; ++b) {
            counts.high[b] += (v >> b) & 1;
            if (before) counts.changes[b] += ((*before ^ v) >> b) & 1;
        }
        before = v;
    }
    return counts;
}

std::optional<SampleIndex> ScannedSamples::findEdge(SampleIndex from, int input, Edge edge,
                                                    bool forward) const {
    const auto levelAt = [&](SampleIndex k) { return (codes_[k] >> input) & 1; };
    const auto previousValue = [&](SampleIndex k) -> std::optional<SampleIndex> {
        while (k-- > 0)
            if (codes_[k] != kGap) return k;
        return std::nullopt;
    };
    const auto isEdge = [&](SampleIndex k) {
        if (codes_[k] == kGap) return false;
        const auto previous = previousValue(k);
        if (!previous || levelAt(*previous) == levelAt(k)) return false;
        return edge == Edge::Any || (edge == Edge::Rising) == (levelAt(k) == 1);
    };
    if (forward) {
        for (SampleIndex k = from + 1; k < codes_.size(); ++k)
            if (isEdge(k)) return k;
    } else {
        for (SampleIndex k = std::min<SampleIndex>(from, codes_.size()); k-- > 0;)
            if (isEdge(k)) return k;
    }
    return std::nullopt;
}

}  // namespace inputs_view
