// SPDX-License-Identifier: GPL-3.0-or-later
// The samples' times, kept per tick that brought samples and never per sample: how many samples
// it completed, its stamp (to the microsecond), and how far its last line and its first line lay
// from its end (in bytes on the line), packed as varints of differences from the tick before, with
// a checkpoint every 64 ticks in memory. A sample is timed by its tick's stamp, back-dated by the
// bytes that followed its line on the line at a byte's time (the lines between the first and the
// last spread evenly over the bytes between them), never before the tick before. So the time of a
// sample, and the first sample at a time, are a binary search and a short decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chunked_log.h"
#include "reception_times.h"
#include "sample_times.h"
#include "samples.h"

namespace inputs {

// How a tick's samples lay in the bytes it read from the line.
struct TickLayout {
    SampleIndex samples = 0;        // completed in the tick
    std::uint64_t tailBytes = 0;    // after the last one's line break began
    std::uint64_t spreadBytes = 0;  // from the first one's line break to the last one's
};

class TimeIndex {
public:
    // Room kept ahead for the next tick's record, so that recording it never fails.
    static constexpr std::size_t kMostTickBytes = 64;
    // A tick later than this after the one before marks its samples' times uncertain.
    static constexpr std::int64_t kLateTickNs = 250'000'000;
    // A drift between the clocks past this re-anchors the time of day.
    static constexpr std::int64_t kClockDriftNs = 1'000'000'000;

    explicit TimeIndex(SummaryStore& store) : log_(store, 1) {}

    bool makeRoomFor() { return log_.makeRoomFor(kMostTickBytes); }
    // A drain ended at `stamp`; `layout` says what samples it completed.
    void tickEnded(const TickStamp& stamp, const TickLayout& layout);
    void started(const TickStamp& stamp, std::int64_t byteTimeNs, SampleIndex at);
    void addEvent(Event::Kind kind, const TickStamp& stamp, SampleIndex at);
    void clear();

    SampleIndex stampedCount() const { return stamped_; }
    std::optional<SampleTime> timeOf(SampleIndex k) const;
    SampleIndex firstAtOrAfter(std::int64_t sinceFirstNs) const;
    void firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                            std::span<SampleIndex> out) const;
    // The times of samples [from, from + out.size()), all stamped, by one decode.
    void timesOf(SampleIndex from, std::span<SampleTime> out) const;
    std::optional<std::int64_t> origin() const;
    std::int64_t lastStampNs() const { return lastRecordedNs_; }
    const std::vector<Event>& events() const { return events_; }

    std::size_t memoryBytes() const;
    std::size_t storedBytes() const { return log_.storedBytes(); }

private:
    struct Anchor {
        SampleIndex from = 0;  // the first sample it times
        TickStamp stamp;
    };
    struct ByteTime {
        std::uint64_t fromTick = 0;
        std::int64_t ns = 0;
    };
    // What decoding needs at a tick: the state the ticks before it left.
    struct DecodeState {
        std::uint64_t tick = 0;
        std::size_t offset = 0;    // of its record in the log
        SampleIndex first = 0;     // its first sample
        std::int64_t stampUs = 0;  // of the tick before
        std::int64_t deltaUs = 0;  // the tick before's, from the one before it
        std::int64_t spread = 0;   // the last spread recorded
        std::int64_t samples = 0;  // the tick before's
    };
    struct Tick {
        SampleIndex first = 0, samples = 0;
        std::int64_t stampNs = 0, notBeforeNs = 0;
        std::uint64_t tailBytes = 0, spreadBytes = 0;
        bool late = false;
        std::int64_t byteTimeNs = 0;
        std::int64_t timeOf(SampleIndex k) const;
    };
    // Reads the tick at `state` and moves `state` on past it.
    Tick decode(DecodeState& state) const;
    // Where decoding begins for stamped sample k: the last checkpoint at or before its tick.
    DecodeState checkpointFor(SampleIndex k) const;
    // The tick that holds stamped sample k.
    Tick tickOf(SampleIndex k) const;
    DecodeState stateForTime(std::int64_t monotonicNs) const;
    std::uint64_t readVarint(std::size_t& offset) const;
    void writeVarint(std::uint64_t value);
    std::int64_t wallClockOf(SampleIndex k, std::int64_t monotonicNs) const;

    static constexpr std::uint64_t kTicksPerCheckpoint = 64;

    ChunkedLog log_;  // of bytes
    std::vector<DecodeState> checkpoints_;
    DecodeState end_;  // the state after the last recorded tick
    SampleIndex stamped_ = 0;
    std::vector<Anchor> anchors_;
    std::vector<ByteTime> byteTimes_;
    std::vector<Event> events_;
    std::optional<std::int64_t> originNs_;
    std::int64_t lastRecordedNs_ = 0;
    std::int64_t lastDrainNs_ = 0;
    bool drained_ = false;  // since the program started: lastDrainNs_ holds a time
    std::int64_t byteTimeNs_ = 0;
    std::optional<Anchor> anchor_;  // the anchor in use
};

}  // namespace inputs
