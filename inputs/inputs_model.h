// SPDX-License-Identifier: GPL-3.0-or-later
// The eight inputs over everything held: a summary of the received text's samples, built as
// they arrive, that answers any range at once however much is held. A pyramid (a node per 32
// samples, a node per 32 nodes above) for what a range holds and where something changes;
// counters per block of samples, with running sums, for counts; the ticks' stamps, packed, for
// the samples' times. The summaries are held beside the text in the cache folder, as the text
// is (see reading::TextStore); the text is read back only where a summary can't answer, and
// what was read is let go of.
//
// Every query takes an invert mask: an inverted input has high and low swapped, and so rising
// and falling, in what the query answers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "received_lines.h"
#include "reception_times.h"
#include "sample_times.h"
#include "samples.h"

namespace inputs {

class InputsModel {
public:
    // Over `lines`, which outlives it; the summaries' files go into `cacheFolder` (empty: memory).
    InputsModel(const reading::ReceivedLines& lines, const std::string& cacheFolder);
    ~InputsModel();
    InputsModel(const InputsModel&) = delete;
    InputsModel& operator=(const InputsModel&) = delete;

    // --- Kept up by the hold ---
    // Makes room in the summaries for what `bytes` more of text may bring, before the text
    // takes them: false when there is no memory for it.
    bool makeRoomFor(std::size_t bytes);
    // `bytes` went into the text, after everything before.
    void appended(std::string_view bytes);
    // A tick's drain ended at `stamp`, having read `bytesRead` bytes from the line.
    void tickEnded(const TickStamp& stamp, std::size_t bytesRead);
    void receptionChanged(const reading::ReceptionEvent& event);
    void clear();

    // --- Samples ---
    SampleIndex sampleCount() const;
    Sample sample(SampleIndex k) const;
    // Samples [from, from + samples.size()) in one pass through the text, and their times into
    // `times` (empty, or as long as `samples`) by one decode of the tick index: a sample past
    // the sample count is Sample{}, one without a time SampleTime{}. How many samples it read.
    // For reads that go on from one another, a SampleReader reads on without finding the
    // first sample again.
    std::size_t readSamples(SampleIndex from, std::span<Sample> samples,
                            std::span<SampleTime> times = {}) const;
    // The text of sample k as received (for a gap, what it says), read from the text.
    std::string sampleText(SampleIndex k) const;

    // --- Summaries ---
    Span span(SampleIndex from, SampleIndex to, std::uint8_t invert = 0) const;
    // out[i] summarises [edges[i], edges[i + 1]); `edges` ascending, one more than `out`. An
    // edge is moved back to a multiple of the largest node's size that is at most a quarter of
    // the columns on either side of it that are not empty, so that a whole screen costs
    // O(columns) at any zoom: an edge beside a column narrower than 128 samples, and one among
    // the newest samples (the last 31 or fewer), stays where it is.
    void spans(std::span<const SampleIndex> edges, std::span<Span> out,
               std::uint8_t invert = 0) const;
    // Columns of `samplesPerColumn` samples from `from`: column c holds
    // [from + floor(c * samplesPerColumn), from + floor((c + 1) * samplesPerColumn)).
    void columns(SampleIndex from, double samplesPerColumn, std::span<Span> out,
                 std::uint8_t invert = 0) const;
    Counts counts(SampleIndex from, SampleIndex to, std::uint8_t invert = 0) const;

    // --- Search ---
    // The next sample after `from` (Forward), or the last before it (Backward), where `input`
    // changes as `edge` says, from the value sample before it (gaps skipped). With `limit`, none
    // past sample `limit` (an edge at `limit` is found), and the search looks no further than
    // that but for the value sample before the samples it searches (back over gaps).
    std::optional<SampleIndex> findEdge(SampleIndex from, int input, Edge edge, Direction direction,
                                        std::uint8_t invert = 0,
                                        std::optional<SampleIndex> limit = std::nullopt) const;

    // --- Time ---
    // Empty for a sample that no tick has stamped yet (or when no tick has stamped any).
    std::optional<SampleTime> timeOf(SampleIndex k) const;
    // The first sample whose time is at or after `sinceFirstNs`; the stamped samples' count
    // when there is none.
    SampleIndex firstAtOrAfter(std::int64_t sinceFirstNs) const;
    // The same for each of `ascendingNs`, by one search and a forward walk.
    void firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                            std::span<SampleIndex> out) const;
    // How many samples have a time: all but those after the last tick's end.
    SampleIndex stampedCount() const;
    // A monotonic time as measured from the hold's first sample (empty before there is one).
    std::optional<std::int64_t> sinceFirstNs(std::int64_t monotonicNs) const;
    const std::vector<Event>& events() const;
    // The median interval between consecutive value samples over the last two minutes of
    // stamped samples; empty when fewer than two such samples are held.
    std::optional<std::int64_t> periodEstimateNs() const;

    // The bytes of memory and of the cache folder the summaries take, and of those the
    // tick index's.
    struct Footprint {
        std::size_t memoryBytes = 0;
        std::size_t storedBytes = 0;
        std::size_t tickIndexBytes = 0;
    };
    Footprint footprint() const;

    struct Parts;  // the summaries and what reads the text back

private:
    friend class ValueSearch;
    friend class SampleReader;
    std::unique_ptr<Parts> parts_;
};

// Reads runs of samples with their times as InputsModel::readSamples does, but reads the text
// on from where the last read ended when the next one follows it, and lets go of the pages
// behind as it goes (and of all it read when dropped). Outlived by its model; a clear of the
// model starts it afresh.
class SampleReader {
public:
    explicit SampleReader(const InputsModel& model);
    ~SampleReader();
    SampleReader(const SampleReader&) = delete;
    SampleReader& operator=(const SampleReader&) = delete;

    std::size_t read(SampleIndex from, std::span<Sample> samples, std::span<SampleTime> times = {});
    // The first sample of [from, to) that is a gap or a value other than `value` (`to` when
    // there is none), reading on as read() does and skipping what the summaries rule out.
    SampleIndex nextDifferent(SampleIndex from, SampleIndex to, std::uint8_t value);

private:
    struct Reading;
    // The model's parts, the reading started afresh after a clear.
    const InputsModel::Parts& parts();
    const InputsModel& model_;
    std::unique_ptr<Reading> reading_;
};

// A search for the samples that match a pattern (a value, or some inputs high and others
// low), run in slices: what the summaries rule out is skipped, and only the text inside the
// nodes left is read, at most a given number of samples a step, so that the window can show
// the progress, keep drawing and offer to stop (dropping the search stops it).
class ValueSearch {
public:
    // From the sample after `from` (Forward) or before it (Backward); `invert` as the queries'.
    ValueSearch(const InputsModel& model, Pattern pattern, SampleIndex from, Direction direction,
                std::uint8_t invert = 0);

    struct Progress {
        enum class State { Running, Found, NotFound };
        State state = State::Running;
        SampleIndex found = 0;  // when Found
        double done = 0;        // of the range to search, 0 to 1
    };
    // Searches on, reading at most about `samplesToRead` samples of text.
    Progress step(std::size_t samplesToRead);

private:
    const InputsModel& model_;
    Pattern pattern_;
    Direction direction_;
    SampleIndex at_;     // the next sample to look at (Forward) or one past it (Backward)
    SampleIndex begin_;  // where the search began
    SampleIndex end_;    // the end of what it searches: the sample count when it began, or 0
    Progress progress_;
};

}  // namespace inputs
