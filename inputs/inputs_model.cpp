// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_model.h"

#include <algorithm>
#include <bit>

#include "block_counters.h"
#include "inputs_parts.h"
#include "pyramid_search.h"

namespace inputs {

namespace {

// Answers queries over the received samples from three summaries, and reads the text only where
// those can't answer. appended() scans each piece of text into the pyramid and the counters,
// tickEnded() then tells the times how that tick's samples lay, and clear() resets all of it.
// Ranges and searches go through the pyramid, counts through the difference of two tallies. The
// summaries hold the inputs as received, and inversion comes in only when a query answers. The
// pyramid may hold samples that no tick has stamped yet, so samples and times are bounded
// separately.
Span spanOf(const Node& node, std::uint8_t invert) {
    Span span{node.everHigh, node.alwaysHigh,  node.min,
              node.max,      node.hasGap != 0, node.hasValue()};
    // Inverted, an input was ever high if it was not always high, and always high if it was never
    // high. One that stayed high has both bits set and ends with both clear. Without a value there
    // is nothing to swap.
    if (span.hasValue) {
        span.everHigh =
            static_cast<std::uint8_t>((node.everHigh & ~invert) | (~node.alwaysHigh & invert));
        span.alwaysHigh =
            static_cast<std::uint8_t>((node.alwaysHigh & ~invert) | (~node.everHigh & invert));
    }
    return span;
}

// The largest node size at most a quarter of `width`, or 1 below four level-0 nodes.
SampleIndex snapStep(SampleIndex width) {
    // For a width of 5000, 4 * 32 and 4 * 1024 fit but 4 * 32768 does not, so the step is 1024.
    SampleIndex step = 1;
    for (int level = 0; level < Pyramid::kLevels && 4 * Pyramid::nodeSamples(level) <= width;
         ++level)
        step = Pyramid::nodeSamples(level);
    return step;
}

}  // namespace

InputsModel::Parts::Parts(const reading::ReceivedLines& received, const std::string& folder)
    : lines(received), store(folder), pyramid(store), counters(store), times(store) {}

// Covers [from, to) with the largest nodes that fit, and single samples at the ends. From 30 to
// 2100 it reads samples 30 and 31, then takes 31 nodes of 32, one of 1024 and one of 32, and reads
// the last 20 samples.
Node InputsModel::Parts::gather(SampleIndex from, SampleIndex to, TextReader& reader) const {
    Node gathered;
    to = std::min(to, pyramid.size());
    for (SampleIndex k = from; k < to;) {
        // A sample is read by itself where no level-0 node starts, where the node would reach past
        // the end, or in the tail.
        if (k % Pyramid::kFanout != 0 || k + Pyramid::kFanout > to || k >= pyramid.tailBegin()) {
            gathered.add(reader.at(k++));
            continue;
        }
        int level = 0;
        // Goes up while the next level's node starts at k too, ends within the range and is
        // already there. A level that doesn't fit ends the climb, as those above are larger still.
        while (level + 1 < Pyramid::kLevels && k % Pyramid::nodeSamples(level + 1) == 0 &&
               k + Pyramid::nodeSamples(level + 1) <= to &&
               k / Pyramid::nodeSamples(level + 1) < pyramid.nodeCount(level + 1))
            ++level;
        gathered.add(pyramid.node(level, k / Pyramid::nodeSamples(level)));
        k += Pyramid::nodeSamples(level);
    }
    return gathered;
}

// The totals of the samples before k: the running sums up to k's block, then the block's own
// samples up to k, read from the text. That is fewer than kBlockSamples samples, however large k
// is.
Tally InputsModel::Parts::tallyBefore(SampleIndex k, TextReader& reader) const {
    if (k >= pyramid.size()) return counters.all();
    const SampleIndex block = k / BlockCounters::kBlockSamples * BlockCounters::kBlockSamples;
    Tally tally = counters.before(block);
    SampleCounter counter;
    counter.continueFrom(tally);
    reader.forEach(block, k, [&](SampleIndex, Sample sample) {
        counter.add(sample);
        return true;
    });
    counter.moveInto(tally);
    return tally;
}

InputsModel::InputsModel(const reading::ReceivedLines& lines, const std::string& cacheFolder)
    : parts_(std::make_unique<Parts>(lines, cacheFolder)) {}
InputsModel::~InputsModel() = default;

bool InputsModel::makeRoomFor(std::size_t bytes) {
    // A piece ends at a line break's second byte at the most once in two bytes, or at a first
    // byte whose line break the bytes before began.
    const std::size_t samples = bytes / 2 + 2;
    Parts& p = *parts_;
    // Stops at the first that has no room; those after it are not asked.
    return p.pyramid.makeRoomFor(samples) && p.counters.makeRoomFor(samples) &&
           p.times.makeRoomFor();
}

// May be called several times within a tick. The scanner is kept between calls, so a line cut by
// the end of one piece goes on in the next, and the ends are counted from the start of the tick's
// text, not of the piece.
void InputsModel::appended(std::string_view bytes) {
    Parts& p = *parts_;
    Parts::TickText& tick = p.tickText;
    // Kept in locals through the loop, so that the summaries' stores can't alias them.
    SampleIndex samples = tick.samples;
    std::size_t firstEnd = tick.firstEnd, lastEnd = tick.lastEnd;
    const std::size_t before = tick.bytes;
    p.scanner.scan(bytes, [&](Sample sample, std::size_t end) {
        // Both summaries take each sample in the same order, so that an index means the same
        // sample in either.
        p.pyramid.add(sample);
        p.counters.add(sample);
        // Only the tick's first sample sets this, whichever piece it came in. With 10 bytes of the
        // tick before this piece, an end at 4 is kept as 14.
        if (samples++ == 0) firstEnd = before + end;
        lastEnd = before + end;
        return true;
    });
    tick.samples = samples;
    tick.firstEnd = firstEnd;
    tick.lastEnd = lastEnd;
    tick.bytes += bytes.size();
}

// Closes the tick that the appended() calls since the last one built up. A tick without samples is
// still passed on, with a layout of zeros.
void InputsModel::tickEnded(const TickStamp& stamp, std::size_t bytesRead) {
    Parts& p = *parts_;
    const Parts::TickText& tick = p.tickText;
    TickLayout layout{tick.samples, 0, 0};
    if (tick.samples > 0) {
        // From where the line break began: its CR came from the line, its LF may not have.
        const std::size_t after = tick.bytes - (tick.lastEnd - 1);
        const std::size_t spread = tick.lastEnd - tick.firstEnd;
        // The text's bytes counted as the line's: a CR without LF became two.
        const auto onLine = [&](std::size_t bytes) -> std::uint64_t {
            // With no count from the line there is no ratio to apply, and the text's own bytes
            // stand.
            if (bytesRead == 0) return bytes;
            // Multiplied before dividing, to keep the fraction: 60 bytes of a text of 120, from
            // 110 read, are 60 * 110 / 120 = 55 on the line.
            return static_cast<std::uint64_t>(bytes) * bytesRead / tick.bytes;
        };
        layout.tailBytes = onLine(after);
        layout.spreadBytes = onLine(spread);
    }
    p.times.tickEnded(stamp, layout);
    // The next tick's ends count from its own start.
    p.tickText = {};
}

// Each event is placed at the current sample count, which is the index of the first sample to come
// after it.
void InputsModel::receptionChanged(const reading::ReceptionEvent& event) {
    Parts& p = *parts_;
    using Kind = reading::ReceptionEvent::Kind;
    switch (event.kind) {
        case Kind::Started: p.times.started(event.stamp, event.byteTimeNs, p.pyramid.size()); break;
        case Kind::Stopped:
            p.times.addEvent(Event::Kind::Stop, event.stamp, p.pyramid.size());
            break;
        case Kind::DeviceLost:
            p.times.addEvent(Event::Kind::DeviceLost, event.stamp, p.pyramid.size());
            break;
    }
}

void InputsModel::clear() {
    Parts& p = *parts_;
    p.pyramid.clear();
    p.counters.clear();
    p.times.clear();
    p.store.clear();
    // A new scanner, so that a line left half read doesn't join the first text after the clear.
    p.scanner = LineScanner();
    p.tickText = {};
    // Tells every SampleReader that its reading is of text now gone; see SampleReader::parts().
    ++p.clears;
}

SampleIndex InputsModel::sampleCount() const { return parts_->pyramid.size(); }

// Makes a reader for this one sample; for a run, readSamples() finds its place just once.
Sample InputsModel::sample(SampleIndex k) const {
    if (k >= sampleCount()) return {};
    TextReader reader = parts_->reader();
    return reader.at(k);
}

std::size_t InputsModel::readSamples(SampleIndex from, std::span<Sample> samples,
                                     std::span<SampleTime> times) const {
    return SampleReader(*this).read(from, samples, times);
}

std::string InputsModel::sampleText(SampleIndex k) const {
    if (k >= sampleCount()) return {};
    TextReader reader = parts_->reader();
    return reader.text(k);
}

Span InputsModel::span(SampleIndex from, SampleIndex to, std::uint8_t invert) const {
    TextReader reader = parts_->reader();
    return spanOf(parts_->gather(from, to, reader), invert);
}

void InputsModel::spans(std::span<const SampleIndex> edges, std::span<Span> out,
                        std::uint8_t invert) const {
    const Parts& p = *parts_;
    TextReader reader = p.reader();
    const std::size_t columns = std::min(out.size(), edges.empty() ? 0 : edges.size() - 1);
    // An edge's step is set by the columns on either side that are not empty, so that equal
    // edges move alike and stay in order.
    std::vector<SampleIndex> moved(columns + 1);
    for (std::size_t i = 0; i <= columns; ++i) {
        const SampleIndex edge = edges[i];
        // No full node reaches past this point, so moving the edge would save nothing.
        if (edge >= p.pyramid.tailBegin()) {
            moved[i] = edge;
            continue;
        }
        // Stays at the largest value where no column on either side holds anything; the step is
        // then the top level's node.
        SampleIndex width = static_cast<SampleIndex>(-1);
        std::size_t before = i, after = i;
        while (before > 0 && edges[before - 1] == edge) --before;
        while (after < columns && edges[after + 1] == edge) ++after;
        if (before > 0) width = std::min(width, edge - edges[before - 1]);
        if (after < columns) width = std::min(width, edges[after + 1] - edge);
        const SampleIndex step = snapStep(width);
        // An edge at 5000 between 4000 and 6500 has a width of 1000 and a step of 32, and moves to
        // 4992. It moves by less than a quarter of the column before it, so it can't pass the edge
        // there.
        moved[i] = edge / step * step;
    }
    const auto snapped = [&](std::size_t i) { return moved[i]; };
    SampleIndex from = columns > 0 ? snapped(0) : 0;
    for (std::size_t i = 0; i < columns; ++i) {
        const SampleIndex to = snapped(i + 1);
        out[i] = spanOf(p.gather(from, to, reader), invert);
        // Each column starts where the last one ended, so no sample between the first and last
        // edge is missed or taken twice.
        from = to;
    }
    for (std::size_t i = columns; i < out.size(); ++i) out[i] = {};
}

void InputsModel::columns(SampleIndex from, double samplesPerColumn, std::span<Span> out,
                          std::uint8_t invert) const {
    std::vector<SampleIndex> edges(out.size() + 1);
    // Each edge is worked out from `from`, not from the edge before, so that rounding doesn't add
    // up. With 2.5 samples a column from 100, the edges are 100, 102, 105 and 107.
    for (std::size_t c = 0; c < edges.size(); ++c)
        edges[c] = from + static_cast<SampleIndex>(static_cast<long double>(c) * samplesPerColumn);
    spans(edges, out, invert);
}

// Takes the tally before `from` from the tally before `to`, so the cost doesn't grow with the
// range. Two corrections follow: the change into the range, and the inverted inputs.
Counts InputsModel::counts(SampleIndex from, SampleIndex to, std::uint8_t invert) const {
    const Parts& p = *parts_;
    to = std::min(to, p.pyramid.size());
    if (from >= to) return {};
    TextReader reader = p.reader();
    const Tally before = p.tallyBefore(from, reader);
    const Tally upTo = p.tallyBefore(to, reader);
    Counts counts;
    for (int b = 0; b < kInputCount; ++b) {
        counts.changes[b] = upTo.counts.changes[b] - before.counts.changes[b];
        counts.high[b] = upTo.counts.high[b] - before.counts.high[b];
    }
    counts.values = upTo.counts.values - before.counts.values;
    counts.gaps = upTo.counts.gaps - before.counts.gaps;
    // The first value of the range was counted as changing from the last one before it.
    if (before.hasLast && counts.values > 0) {
        const SearchResult first = findForward(
            p.pyramid, reader, from, to, [](const Node& node) { return node.hasValue(); },
            [](Sample sample) { return sample.isValue; });
        // A set bit is an input whose level differs between the two values. After a last value of
        // 5, a first value of 4 takes one change from input 0 and none from the others.
        const unsigned changed = first.sample.value ^ before.last;
        for (int b = 0; b < kInputCount; ++b) counts.changes[b] -= (changed >> b) & 1;
    }
    // An inverted input is high in the values where it was received low. Its changes are the same
    // either way, and gaps are in neither number.
    for (int b = 0; b < kInputCount; ++b)
        if ((invert >> b) & 1) counts.high[b] = counts.values - counts.high[b];
    return counts;
}

// Works on the levels as received, and applies `invert` only in judging whether a change is the
// edge asked for. Both directions hop from one change of the input to the next, letting the
// pyramid skip the stretches where it holds still.
std::optional<SampleIndex> InputsModel::findEdge(SampleIndex from, int input, Edge edge,
                                                 Direction direction, std::uint8_t invert,
                                                 std::optional<SampleIndex> limit) const {
    const Parts& p = *parts_;
    const SampleIndex count = p.pyramid.size();
    // With no samples, count - 1 below would wrap.
    if (input < 0 || input >= kInputCount || count == 0) return std::nullopt;
    TextReader reader = p.reader();
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << input);
    const bool inverted = ((invert >> input) & 1) != 0;
    const auto isValue = [](const Node& node) { return node.hasValue(); };
    const auto valueSample = [](Sample sample) { return sample.isValue; };
    const auto highIn = [&](const SearchResult& found) { return (found.sample.value & mask) != 0; };
    // Where the input differs from `high`: a node may hold one where its values don't all agree.
    const auto differs = [&](bool high) {
        return std::pair{
            [=](const Node& node) {
                return node.hasValue() &&
                       (high ? (node.alwaysHigh & mask) == 0 : (node.everHigh & mask) != 0);
            },
            [=](Sample sample) { return sample.isValue && ((sample.value & mask) != 0) != high; }};
    };
    // Whether a change to `high` (as received) is one that `edge` asks for.
    const auto wanted = [&](bool high) {
        // On an inverted input, a received change to low counts as rising: false != true gives
        // true, which matches Edge::Rising.
        return edge == Edge::Any || (high != inverted) == (edge == Edge::Rising);
    };
    if (direction == Direction::Forward) {
        // The edges looked for lie in [at, end).
        const SampleIndex end = limit ? std::min(*limit, count - 1) + 1 : count;
        if (from >= end - 1) return std::nullopt;
        SampleIndex at = from + 1;
        // The level to compare with is that of the last value up to and including `from`, however
        // many gaps lie between.
        SearchResult last = findBackward(p.pyramid, reader, 0, at, isValue, valueSample);
        if (!last.found) {
            // The first value of all has none before it to differ from, so it only sets the level
            // and the search starts after it.
            last = findForward(p.pyramid, reader, at, end, isValue, valueSample);
            if (!last.found) return std::nullopt;
            at = *last.found + 1;
        }
        // A falling edge after sample 0 in 0, 0, 1, 1, 0: the change at 2 is to high and is passed
        // over, then the one at 4 is returned.
        for (bool high = highIn(last);;) {
            const auto [mayHold, matches] = differs(high);
            const SearchResult change = findForward(p.pyramid, reader, at, end, mayHold, matches);
            if (!change.found) return std::nullopt;
            high = !high;
            if (wanted(high)) return change.found;
            at = *change.found + 1;
        }
    }
    // The edges looked for lie in [begin, from): the last value before `from`, and a change to it
    // after the last value that differs, from `lowest` on.
    const SampleIndex begin = limit.value_or(0);
    if (begin >= std::min(from, count)) return std::nullopt;
    const SearchResult last =
        findBackward(p.pyramid, reader, begin, std::min(from, count), isValue, valueSample);
    if (!last.found) return std::nullopt;
    // An edge at the first value from `begin` on is a change from the last value before it.
    SampleIndex lowest = begin;
    if (begin > 0) {
        const SearchResult before = findBackward(p.pyramid, reader, 0, begin, isValue, valueSample);
        if (before.found) lowest = *before.found;
    }
    SampleIndex end = *last.found;
    // Here `high` is the level at `end`. A rising edge before sample 4 in 0, 1, 1, 0: the change
    // at 3 is to low, so the search goes on from sample 2 and returns 1.
    for (bool high = highIn(last);;) {
        const auto [mayHold, matches] = differs(high);
        const SearchResult other = findBackward(p.pyramid, reader, lowest, end, mayHold, matches);
        if (!other.found) return std::nullopt;
        // All values after the differing one up to `end` have the level `high`, so the first of
        // them is the change. The range includes `end`, a value itself, so one is found.
        const SearchResult change =
            findForward(p.pyramid, reader, *other.found + 1, end + 1, isValue, valueSample);
        if (wanted(high)) return change.found;
        high = !high;
        end = *other.found;
    }
}

std::optional<SampleTime> InputsModel::timeOf(SampleIndex k) const {
    return parts_->times.timeOf(k);
}

SampleIndex InputsModel::firstAtOrAfter(std::int64_t sinceFirstNs) const {
    return parts_->times.firstAtOrAfter(sinceFirstNs);
}

void InputsModel::firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                                     std::span<SampleIndex> out) const {
    parts_->times.firstAtOrAfterEach(ascendingNs, out);
}

SampleIndex InputsModel::stampedCount() const { return parts_->times.stampedCount(); }

std::optional<std::int64_t> InputsModel::sinceFirstNs(std::int64_t monotonicNs) const {
    const auto origin = parts_->times.origin();
    if (!origin) return std::nullopt;
    return monotonicNs - *origin;
}

const std::vector<Event>& InputsModel::events() const { return parts_->times.events(); }

std::optional<std::int64_t> InputsModel::periodEstimateNs() const {
    const Parts& p = *parts_;
    constexpr std::int64_t kRecentNs = 120'000'000'000;
    constexpr SampleIndex kMostSamples = 100'000;
    const SampleIndex end = p.times.stampedCount();
    if (end < 2) return std::nullopt;
    const auto origin = *p.times.origin();
    // The last stamp is a monotonic time, and the search wants one from the first sample, hence
    // the origin taken off.
    SampleIndex from = p.times.firstAtOrAfter(p.times.lastStampNs() - kRecentNs - origin);
    // Caps what is read and held at once when the samples come fast.
    from = std::max(from, end > kMostSamples ? end - kMostSamples : SampleIndex{0});
    std::vector<Sample> samples(static_cast<std::size_t>(end - from));
    std::vector<SampleTime> times(samples.size());
    readSamples(from, samples, times);
    std::vector<std::int64_t> intervals;
    std::optional<std::int64_t> lastValueAt;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A gap is passed over, so the interval runs from the value before it to the value after
        // it.
        if (!samples[i].isValue) continue;
        if (lastValueAt) intervals.push_back(times[i].sinceFirstNs - *lastValueAt);
        lastValueAt = times[i].sinceFirstNs;
    }
    if (intervals.empty()) return std::nullopt;
    // The upper of the two middle ones for an even number: of 10, 20, 30 and 40 it is 30. Only
    // this element has to be in its sorted place, which needs no full sort.
    const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle;
}

InputsModel::Footprint InputsModel::footprint() const {
    const Parts& p = *parts_;
    return {p.pyramid.memoryBytes() + p.counters.memoryBytes() + p.times.memoryBytes(),
            p.pyramid.storedBytes() + p.counters.storedBytes() + p.times.storedBytes(),
            p.times.memoryBytes() + p.times.storedBytes()};
}

// Remembers the model's count of clears as it was when the reader was made.
struct SampleReader::Reading {
    explicit Reading(const InputsModel::Parts& p) : text(p.reader()), clears(p.clears) {}
    TextReader text;
    std::uint64_t clears;
};

SampleReader::SampleReader(const InputsModel& model)
    : model_(model), reading_(std::make_unique<Reading>(*model.parts_)) {}

SampleReader::~SampleReader() = default;

// Both queries get the parts through here before they touch the text, so neither goes on with a
// reader from before a clear.
const InputsModel::Parts& SampleReader::parts() {
    const InputsModel::Parts& p = *model_.parts_;
    if (reading_->clears != p.clears) reading_ = std::make_unique<Reading>(p);
    return p;
}

std::size_t SampleReader::read(SampleIndex from, std::span<Sample> samples,
                               std::span<SampleTime> times) {
    const InputsModel::Parts& p = parts();
    const SampleIndex count = p.pyramid.size();
    // Past the end this is 0; the subtraction alone would wrap. From 90, with 100 samples of which
    // 95 are stamped, a request for 20 gets 10 samples and 5 times.
    const std::size_t read = static_cast<std::size_t>(
        std::min<SampleIndex>(samples.size(), from < count ? count - from : 0));
    reading_->text.read(from, samples.first(read));
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(read), samples.end(), Sample{});
    const SampleIndex stamped = p.times.stampedCount();
    const std::size_t timed = static_cast<std::size_t>(
        std::min<SampleIndex>(times.size(), from < stamped ? stamped - from : 0));
    p.times.timesOf(from, times.first(timed));
    std::fill(times.begin() + static_cast<std::ptrdiff_t>(timed), times.end(), SampleTime{});
    // Counts the samples only; some of the last may still have no time.
    return read;
}

SampleIndex SampleReader::nextDifferent(SampleIndex from, SampleIndex to, std::uint8_t value) {
    const InputsModel::Parts& p = parts();
    // A node without a gap whose smallest and largest are both `value` holds nothing else, and is
    // skipped unread.
    const auto mayHold = [value](const Node& node) {
        return node.hasGap != 0 || node.min != value || node.max != value;
    };
    const auto matches = [value](Sample sample) {
        return !sample.isValue || sample.value != value;
    };
    return findForward(p.pyramid, reading_->text, from, to, mayHold, matches).found.value_or(to);
}

}  // namespace inputs
