// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' model checked against brute force: the samples read from the text's own index
// (each piece, whether a line starts before it and a line break ends it, and the value rule),
// and every query answered again by walking them. For the tables and the fuzzer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "inputs_model.h"
#include "received_lines.h"

namespace oracle {

using inputs::Sample;
using inputs::SampleIndex;

// Answers the model's queries by plain loops, so that its answers have something simple to be
// compared with. The text is first turned into one sample per piece, and a piece that is not a
// whole line with a value becomes a gap; the last piece is left out, as nothing has ended it yet.
// The range and search functions walk that vector, and the randomised check puts the same queries
// to both sides and gathers the differences as text. The vector must be taken from the text as the
// model holds it at that moment, or the two sides would index different samples.
inline std::vector<Sample> samplesOf(const reading::ReceivedLines& lines) {
    std::vector<Sample> samples;
    for (std::size_t k = 0; k + 1 < lines.pieceCount(); ++k) {
        const bool startsLine = k == 0 || lines.lineBreakEndsAt(lines.start(k));
        const bool endsLine = lines.lineBreakEndsAt(lines.start(k + 1));
        const auto value = inputs::valueOfLine(lines.text(k));
        samples.push_back(startsLine && endsLine && value ? Sample{true, *value} : Sample{});
    }
    return samples;
}

// The bits are gathered as shown, after the inversion, but min and max from the value as received:
// a received 8 with invert 8 leaves everHigh untouched and still counts as 8 in min and max. An
// end past the samples is clipped, and an empty range gives the default Span.
inline inputs::Span span(const std::vector<Sample>& s, SampleIndex from, SampleIndex to,
                         std::uint8_t invert) {
    inputs::Span span;
    for (SampleIndex k = from; k < std::min<SampleIndex>(to, s.size()); ++k) {
        if (!s[k].isValue) {
            span.hasGap = true;
            continue;
        }
        span.hasValue = true;
        const auto shown = static_cast<std::uint8_t>(s[k].value ^ invert);
        span.everHigh |= shown;
        span.alwaysHigh &= shown;
        span.min = std::min(span.min, s[k].value);
        span.max = std::max(span.max, s[k].value);
    }
    return span;
}

// A change is counted against the last value inside the range, so the first value there counts
// none. A gap does not reset that value: 0, gap, 1 gives two values, one gap and one change of
// input 0.
inline inputs::Counts counts(const std::vector<Sample>& s, SampleIndex from, SampleIndex to,
                             std::uint8_t invert) {
    inputs::Counts counts;
    std::optional<std::uint8_t> last;
    for (SampleIndex k = from; k < std::min<SampleIndex>(to, s.size()); ++k) {
        if (!s[k].isValue) {
            ++counts.gaps;
            continue;
        }
        ++counts.values;
        const auto shown = static_cast<std::uint8_t>(s[k].value ^ invert);
        for (int b = 0; b < 8; ++b) {
            counts.high[b] += (shown >> b) & 1;
            if (last) counts.changes[b] += ((shown ^ *last) >> b) & 1;
        }
        last = shown;
    }
    return counts;
}

// Collects the edges of the whole hold first, so that an edge just after `from` is judged by the
// value before it. An edge lies at the sample that has the new level, and gaps are passed over, so
// a change across a gap lies at the value after it. The search is strict both ways: with edges at
// 4, 8 and 12 and `from` 8, forward gives 12 and backward 4.
inline std::optional<SampleIndex> edge(const std::vector<Sample>& s, SampleIndex from, int input,
                                       inputs::Edge edge, inputs::Direction direction,
                                       std::uint8_t invert) {
    std::vector<SampleIndex> found;
    std::optional<bool> last;
    for (SampleIndex k = 0; k < s.size(); ++k) {
        if (!s[k].isValue) continue;
        const bool high = (((s[k].value ^ invert) >> input) & 1) != 0;
        if (last && *last != high &&
            (edge == inputs::Edge::Any || high == (edge == inputs::Edge::Rising)))
            found.push_back(k);
        last = high;
    }
    if (direction == inputs::Direction::Forward) {
        const auto it = std::upper_bound(found.begin(), found.end(), from);
        if (it == found.end()) return std::nullopt;
        return *it;
    }
    const auto it = std::lower_bound(found.begin(), found.end(), from);
    if (it == found.begin()) return std::nullopt;
    return *std::prev(it);
}

// The sample at `from` itself is never an answer, so a search repeated from its last result moves
// on. The pattern is compared with the value as shown, after the inversion.
inline std::optional<SampleIndex> match(const std::vector<Sample>& s, inputs::Pattern pattern,
                                        SampleIndex from, inputs::Direction direction,
                                        std::uint8_t invert) {
    const auto matches = [&](SampleIndex k) {
        return s[k].isValue && pattern.matches(static_cast<std::uint8_t>(s[k].value ^ invert));
    };
    if (direction == inputs::Direction::Forward) {
        for (SampleIndex k = from + 1; k < s.size(); ++k)
            if (matches(k)) return k;
        return std::nullopt;
    }
    // The test comes before the decrement takes effect in the body, so the first sample looked at
    // is the one before `from` and the last is sample 0; a `from` past the end starts at the last
    // sample.
    for (SampleIndex k = std::min<SampleIndex>(from, s.size()); k-- > 0;)
        if (matches(k)) return k;
    return std::nullopt;
}

inline std::string describe(const inputs::Span& s) {
    std::ostringstream out;
    out << "{or " << int{s.everHigh} << " and " << int{s.alwaysHigh} << " min " << int{s.min}
        << " max " << int{s.max} << " gap " << s.hasGap << " value " << s.hasValue << "}";
    return out.str();
}

inline std::string describe(const std::optional<SampleIndex>& k) {
    return k.has_value() ? std::to_string(k.value_or(0)) : "none";
}

// What the model answers differently from brute force, at `queries` of each kind drawn from
// `random` (the whole hold and its ends among them); empty when nothing differs.
inline std::string check(const inputs::InputsModel& model, const std::vector<Sample>& s,
                         std::mt19937_64& random, int queries) {
    std::ostringstream out;
    const SampleIndex n = s.size();
    // The queries below index both sides with the same numbers, so a differing count ends the
    // check here.
    if (model.sampleCount() != n)
        return "sampleCount " + std::to_string(model.sampleCount()) + " != " + std::to_string(n);
    // Both ends are included: any(n) can give n, the position after the last sample, while any(n -
    // 1) gives an existing sample.
    const auto any = [&](SampleIndex below) {
        return std::uniform_int_distribution<SampleIndex>(0, below)(random);
    };
    // About one draw in three takes a random inversion; the others show the values as received.
    const auto invertOf = [&] {
        return static_cast<std::uint8_t>(random() % 3 == 0 ? random() & 0xFF : 0);
    };
    for (int q = 0; q < queries && n > 0; ++q) {
        const SampleIndex k = any(n - 1);
        if (model.sample(k) != s[k]) out << "sample " << k << "\n";
        // The first round asks for the whole hold. Later rounds may draw a equal to b, which also
        // tries the empty range.
        SampleIndex a = q == 0 ? 0 : any(n), b = q == 0 ? n : any(n);
        if (a > b) std::swap(a, b);
        // At most 3000 samples are read back in a round, which bounds the copying on a large hold;
        // the run still ends at or before b.
        std::vector<Sample> run(std::min<SampleIndex>(b - a, 1 + random() % 3000));
        model.readSamples(a, run);
        if (!std::equal(run.begin(), run.end(), s.begin() + static_cast<std::ptrdiff_t>(a)))
            out << "samples [" << a << ", " << a + run.size() << ")\n";
        const std::uint8_t invert = invertOf();
        if (model.span(a, b, invert) != span(s, a, b, invert))
            out << "span [" << a << ", " << b << ") invert " << int{invert} << ": "
                << describe(model.span(a, b, invert)) << " != " << describe(span(s, a, b, invert))
                << "\n";
        if (model.counts(a, b, invert) != counts(s, a, b, invert))
            out << "counts [" << a << ", " << b << ") invert " << int{invert} << "\n";
        const int input = static_cast<int>(random() % 8);
        const auto edgeKind = static_cast<inputs::Edge>(random() % 3);
        const auto direction = static_cast<inputs::Direction>(random() % 2);
        // The second round starts from the last sample, and the others may start one past it.
        const SampleIndex from = q == 1 ? n - 1 : any(n);
        const auto got = model.findEdge(from, input, edgeKind, direction, invert);
        const auto want = edge(s, from, input, edgeKind, direction, invert);
        if (got != want)
            out << "edge from " << from << " input " << input << " kind " << int(edgeKind)
                << " direction " << int(direction) << " invert " << int{invert} << ": "
                << describe(got) << " != " << describe(want) << "\n";
        // A limit at the edge finds it, one short of it finds none, and one drawn near it finds
        // it only where it reaches it.
        const bool forward = direction == inputs::Direction::Forward;
        // Without an edge the limits are laid around `from` instead, and the bounded search must
        // then find nothing at any of them. Forward, the near limit is drawn from 20 before to 19
        // after; backward, from 19 before to 20 after.
        const SampleIndex at = want.value_or(from);
        const SampleIndex near = forward ? at + random() % 40 - 20 : at - random() % 40 + 20;
        const SampleIndex oneShort = forward ? at - 1 : at + 1;
        for (const SampleIndex limit : {at, oneShort, near}) {
            // The limit is inclusive: with an edge at 8, a forward search limited to 8 finds it
            // and one limited to 7 does not.
            const bool reaches = want && (forward ? limit >= *want : limit <= *want);
            const auto bounded = model.findEdge(from, input, edgeKind, direction, invert, limit);
            if (bounded != (reaches ? want : std::nullopt))
                out << "edge from " << from << " input " << input << " kind " << int(edgeKind)
                    << " direction " << int(direction) << " invert " << int{invert} << " limit "
                    << limit << ": " << describe(bounded) << "\n";
        }
        const std::uint8_t mask = random() % 2 == 0 ? 0xFF : static_cast<std::uint8_t>(random());
        // A value that is held, often, so that the search finds something.
        const std::uint8_t bits = random() % 2 == 0 && s[k].isValue
                                      ? s[k].value ^ invert
                                      : static_cast<std::uint8_t>(random());
        // The bits above were taken from a shown value, inversion applied, because that is what
        // the pattern is matched against. Half the draws have the full mask, a search for one
        // exact value.
        const inputs::Pattern pattern{mask, bits};
        inputs::ValueSearch search(model, pattern, from, direction, invert);
        inputs::ValueSearch::Progress progress;
        double done = 0;
        // The slices are of random size, 1 to 200, so the result must not depend on where one
        // slice ends and the next begins. Progress may stand still between slices but not fall.
        do {
            progress = search.step(1 + random() % 200);
            if (progress.done < done) out << "search went back\n";
            done = progress.done;
        } while (progress.state == inputs::ValueSearch::Progress::State::Running);
        std::optional<SampleIndex> found;
        // The position is read only in the Found state; any other end is compared as no match.
        if (progress.state == inputs::ValueSearch::Progress::State::Found) found = progress.found;
        if (found != match(s, pattern, from, direction, invert))
            out << "search " << int{mask} << "/" << int{bits} << " from " << from << " direction "
                << int(direction) << ": " << describe(found)
                << " != " << describe(match(s, pattern, from, direction, invert)) << "\n";
    }
    // A screen of columns at a zoom drawn at random, against each column's own span.
    if (n > 0) {
        // The exponent is drawn evenly, so narrow and wide zooms come up alike: from about 0.37 to
        // about 163,000 samples a column.
        const double perColumn = std::exp(std::uniform_real_distribution<double>(-1, 12)(random));
        const SampleIndex from = any(n - 1);
        std::vector<inputs::Span> columns(64);
        model.columns(from, perColumn, columns);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Each column starts where the one before ends. At 2.5 samples a column the first
            // three cover offsets 0-1, 2-4 and 5-6; below one sample a column some are empty.
            const auto a = from + static_cast<SampleIndex>(static_cast<long double>(c) * perColumn);
            const auto b =
                from + static_cast<SampleIndex>(static_cast<long double>(c + 1) * perColumn);
            // Exact below 128 samples a column; wider columns may have moved edges, so that
            // only what holds inside the unmoved middle must show.
            if (b - a < 128) {
                if (columns[c] != span(s, a, b, 0))
                    out << "column " << c << " of " << perColumn << " from " << from << "\n";
                continue;
            }
            // Leaves a quarter off each side: a column of 200 samples is checked on its middle
            // 100.
            const inputs::Span inner = span(s, a + (b - a) / 4, b - (b - a) / 4, 0);
            const inputs::Span shown = columns[c];
            // More samples can only add bits to everHigh and remove them from alwaysHigh, so the
            // two are compared in opposite directions. Min and max are not compared for wide
            // columns.
            if ((inner.everHigh & ~shown.everHigh) != 0 ||
                (shown.alwaysHigh & ~inner.alwaysHigh) != 0 || (inner.hasGap && !shown.hasGap) ||
                (inner.hasValue && !shown.hasValue))
                out << "wide column " << c << " of " << perColumn << " from " << from << "\n";
        }
    }
    return out.str();
}

}  // namespace oracle
