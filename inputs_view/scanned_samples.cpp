// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanned_samples.h"

#include <algorithm>

namespace inputs_view {

// Turns the pieces of received text into 16-bit codes, one per piece, and answers questions about
// them by scanning those codes. readOn() appends through sampleOf(), and the other methods read
// codes_, where a gap has a code no value can have. Sample k is thus piece k. Edges and change
// counts compare a value with the last value before it, looking past gaps. Pattern searches run in
// ScannedSearch, which keeps its place between steps and reads through sample().
Sample sampleOf(const reading::ReceivedLines& lines, std::size_t piece) {
    const std::size_t start = lines.start(piece);
    // A piece that carries on a line begun in an earlier piece is a gap, even when its own text
    // would read as a value.
    const bool beginsLine = start == 0 || lines.lineBreakEndsAt(start);
    const bool endsWithBreak = lines.isLineBreakAt(lines.end(piece));
    if (!beginsLine || !endsWithBreak) return {};
    const auto value = inputs::valueOfLine(lines.text(piece));
    if (!value) return {};
    return {true, *value};
}

void ScannedSamples::readOn() {
    // The last piece is still arriving.
    const std::size_t complete = lines_.pieceCount() - 1;
    // The number of codes is also the next piece to read, so a gap must be stored too or later
    // indexes would shift. After clear() reading starts again at piece 0.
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
        // Clipped to what has been read: a column wholly past the end keeps the default summary.
        const SampleIndex to = std::min<SampleIndex>(edges[c + 1], codes_.size());
        for (SampleIndex k = edges[c]; k < to; ++k) {
            if (codes_[k] == kGap) {
                column.hasGap = true;
                continue;
            }
            const auto v = static_cast<std::uint8_t>(codes_[k]);
            column.hasValue = true;
            // One bit per input: for the values 5 and 4 the OR keeps bit 0 and the AND drops it,
            // so input 0 was seen at both levels.
            column.everHigh |= v;
            column.alwaysHigh &= v;
            column.min = std::min(column.min, v);
            column.max = std::max(column.max, v);
        }
        out[c] = column;
    }
}

Counts ScannedSamples::counts(SampleIndex from, SampleIndex to) const {
    Counts counts;
    to = std::min<SampleIndex>(to, codes_.size());
    // Stays empty until the first value in the range, which therefore counts as no change even if
    // it differs from the value before the range. A gap leaves it alone: 5, gap, 4 counts one
    // change of input 0.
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
        // Here the level has changed, so the new level tells the direction: 1 is a rising edge, 0
        // a falling one.
        return edge == Edge::Any || (edge == Edge::Rising) == (levelAt(k) == 1);
    };
    if (forward) {
        for (SampleIndex k = from + 1; k < codes_.size(); ++k)
            if (isEdge(k)) return k;
    } else {
        // The test comes before the decrement, so the scan starts at from - 1 and ends after
        // sample 0.
        for (SampleIndex k = std::min<SampleIndex>(from, codes_.size()); k-- > 0;)
            if (isEdge(k)) return k;
    }
    return std::nullopt;
}

namespace {

class ScannedSearch final : public PatternSearch {
public:
    // Forward, at_ is the next sample to read; backward, it is one past it, so `from` itself is
    // not tested either way. The end is fixed here, and samples that arrive later are not
    // searched. length_ is worked out from at_ and end_, which must stay declared before it.
    ScannedSearch(const ScannedSamples& samples, inputs::Pattern pattern, SampleIndex from,
                  bool forward)
        : samples_(samples),
          pattern_(pattern),
          forward_(forward),
          at_(forward ? from + 1 : from),
          end_(forward ? samples.sampleCount() : 0),
          length_(forward ? (end_ > at_ ? end_ - at_ : 0) : at_) {}

    Progress step(std::size_t budget) override {
        for (; budget > 0 && at_ != end_ && (forward_ ? at_ < end_ : at_ > 0); --budget) {
            const SampleIndex k = forward_ ? at_++ : --at_;
            const Sample s = samples_.sample(k);
            if (s.isValue && pattern_.matches(s.value)) return {Progress::State::Found, k, 1};
        }
        // The loop also ends when the budget runs out, so the range is checked again here: a
        // search that has just read its last sample reports NotFound without another step.
        if (forward_ ? at_ >= end_ : at_ == 0) return {Progress::State::NotFound, 0, 1};
        // With 1000 samples to search and 750 left, done is 0.25.
        const SampleIndex left = forward_ ? end_ - at_ : at_;
        return {Progress::State::Running, 0,
                1 - double(left) / double(std::max<SampleIndex>(1, length_))};
    }

private:
    const ScannedSamples& samples_;
    inputs::Pattern pattern_;
    bool forward_;
    SampleIndex at_, end_, length_;
};

}  // namespace

std::unique_ptr<PatternSearch> ScannedSamples::search(inputs::Pattern pattern, SampleIndex from,
                                                      bool forward) const {
    return std::make_unique<ScannedSearch>(*this, pattern, from, forward);
}

}  // namespace inputs_view
