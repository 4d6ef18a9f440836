// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_index.h"

#include <algorithm>
#include <limits>

namespace inputs {

namespace {
// Turns the stamps of ticks into a compact byte log, and answers from it when a sample came or
// which sample is the first at a time. tickEnded() writes each tick that brought samples as
// differences from the one before, whose state is in end_; decode() reads the same fields in the
// same order, so the two must change together. A tick can be read only from the state before it,
// so checkpoints_ saves that state at intervals and lookups decode on from there. Wall-clock
// anchors and byte times lie in sorted lists beside the log.
constexpr std::int64_t kNsPerUs = 1000;
constexpr std::int64_t kNsPerMs = 1'000'000;
// What the time since the tick before is written as a difference from, in milliseconds.
constexpr std::int64_t kTickMs = 100;

// Puts the sign in the lowest bit, so that small differences of either sign stay short as varints:
// 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}
}  // namespace

// Seven bits a byte, the lowest first, with the top bit set on all but the last byte: 300 becomes
// 0xAC, 0x02.
void TimeIndex::writeVarint(std::uint64_t value) {
    while (value >= 0x80) {
        const auto byte = static_cast<unsigned char>(value | 0x80);
        log_.append(&byte);
        value >>= 7;
    }
    const auto byte = static_cast<unsigned char>(value);
    log_.append(&byte);
}

// Moves `offset` past the value it reads. It must stand on the first byte of a written value, as
// only a byte below 0x80 ends the loop.
std::uint64_t TimeIndex::readVarint(std::size_t& offset) const {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*log_.at(offset++));
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return value;
    }
}

void TimeIndex::tickEnded(const TickStamp& stamp, const TickLayout& layout) {
    // With no drain or start before it, the first tick counts as one nominal tick long.
    if (!drained_) lastDrainNs_ = stamp.monotonicNs - kTickMs * kNsPerMs;
    bool late = stamp.monotonicNs - lastDrainNs_ > kLateTickNs;
    if (anchor_) {
        const std::int64_t expected =
            anchor_->stamp.wallClockNs + (stamp.monotonicNs - anchor_->stamp.monotonicNs);
        // How far the wall clock strays from where the anchor and the monotonic clock put it: 5 s
        // of monotonic time against 8 s of wall clock is a drift of 3 s.
        const std::int64_t drift = stamp.wallClockNs - expected;
        if (drift > kClockDriftNs || drift < -kClockDriftNs) {
            // stamped_ does not yet count this tick's samples, so they already take their time of
            // day from the new anchor.
            anchor_ = Anchor{stamped_, stamp};
            anchors_.push_back(*anchor_);
            events_.push_back({Event::Kind::ClockJump, stamped_, stamp});
            late = true;
        }
    } else {
        anchor_ = Anchor{stamped_, stamp};
        anchors_.push_back(*anchor_);
    }
    if (layout.samples > 0) {
        // Saved before the tick is written, so decoding from a checkpoint gives this tick first.
        if (end_.tick % kTicksPerCheckpoint == 0) checkpoints_.push_back(end_);
        const std::int64_t stampUs = stamp.monotonicNs / kNsPerUs;
        const std::int64_t deltaUs = stampUs - end_.stampUs;
        // The tick before this drain is the tick recorded before, or one given here.
        const bool gapGiven = end_.tick == 0 || lastDrainNs_ != lastRecordedNs_;
        const auto samples = static_cast<std::int64_t>(layout.samples);
        // Bit 0 says that a gap follows, bit 1 that the tick is late, and the rest is the change
        // in sample count: from 10 to 12 samples, late, is 4 << 2 | 2 = 18.
        writeVarint(zigzag(samples - end_.samples) << 2 | (late ? 2u : 0u) | (gapGiven ? 1u : 0u));
        // The change of the interval, not the interval itself: 100,020 µs after 100,000 µs is
        // written as 40, a single byte.
        writeVarint(zigzag(deltaUs - end_.deltaUs));
        writeVarint(layout.tailBytes);
        const auto spread = static_cast<std::int64_t>(layout.spreadBytes);
        // A lone sample has no spread; decode() skips the field by the same test on the sample
        // count.
        if (layout.samples >= 2) writeVarint(zigzag(spread - end_.spread));
        if (gapGiven) writeVarint(zigzag((stamp.monotonicNs - lastDrainNs_) / kNsPerMs - kTickMs));
        end_.tick++;
        end_.offset = log_.size();
        end_.first += layout.samples;
        end_.stampUs = stampUs;
        end_.deltaUs = deltaUs;
        end_.samples = samples;
        if (layout.samples >= 2) end_.spread = spread;
        // Decoded from the bytes just written, so that later lookups of sample 0 arrive at the
        // same time and give it 0.
        if (!originNs_) originNs_ = tickOf(0).timeOf(0);
        stamped_ = end_.first;
        // Moves only with ticks that brought samples, unlike lastDrainNs_; where the two differ,
        // the next recorded tick must carry its own gap.
        lastRecordedNs_ = stamp.monotonicNs;
    }
    lastDrainNs_ = stamp.monotonicNs;
    drained_ = true;
}

void TimeIndex::started(const TickStamp& stamp, std::int64_t byteTimeNs, SampleIndex at) {
    byteTimeNs_ = byteTimeNs;
    // A start with no tick recorded since the last one replaces its byte time, which applied to no
    // tick.
    if (!byteTimes_.empty() && byteTimes_.back().fromTick == end_.tick) byteTimes_.pop_back();
    byteTimes_.push_back({end_.tick, byteTimeNs});
    // A fresh anchor also keeps a clock change made between two receptions from counting as a jump
    // at the next tick.
    anchor_ = Anchor{at, stamp};
    if (!anchors_.empty() && anchors_.back().from == at) anchors_.pop_back();
    anchors_.push_back(*anchor_);
    events_.push_back({Event::Kind::Start, at, stamp});
    lastDrainNs_ = stamp.monotonicNs;
    drained_ = true;
}

void TimeIndex::addEvent(Event::Kind kind, const TickStamp& stamp, SampleIndex at) {
    // A stop after a lost device, or a second stop, ends nothing more.
    if (kind == Event::Kind::Stop && !events_.empty() &&
        events_.back().kind != Event::Kind::Start && events_.back().kind != Event::Kind::ClockJump)
        return;
    // So a Stop after Start, DeviceLost is dropped, while one after a ClockJump, or with no events
    // before it, is kept.
    events_.push_back({kind, at, stamp});
}

void TimeIndex::clear() {
    log_.clear();
    checkpoints_.clear();
    end_ = {};
    stamped_ = 0;
    anchors_.clear();
    // Reception may go on after a clear, so the current anchor and byte time stay, moved to sample
    // 0 and tick 0. lastDrainNs_ stays too, and the next tick's gap is measured from it.
    if (anchor_) {
        anchor_->from = 0;
        anchors_.push_back(*anchor_);
    }
    byteTimes_.assign(1, {0, byteTimeNs_});
    events_.clear();
    originNs_.reset();
    lastRecordedNs_ = 0;
}

TimeIndex::Tick TimeIndex::decode(DecodeState& state) const {
    Tick tick;
    std::size_t offset = state.offset;
    const std::uint64_t head = readVarint(offset);
    tick.first = state.first;
    tick.samples = static_cast<SampleIndex>(state.samples + unzigzag(head >> 2));
    tick.late = (head & 2) != 0;
    const std::int64_t deltaUs = state.deltaUs + unzigzag(readVarint(offset));
    const std::int64_t stampUs = state.stampUs + deltaUs;
    tick.stampNs = stampUs * kNsPerUs;
    tick.tailBytes = readVarint(offset);
    // The spread carries over ticks of a single sample unchanged, as end_.spread does in
    // tickEnded().
    if (tick.samples >= 2) state.spread += unzigzag(readVarint(offset));
    tick.spreadBytes = tick.samples >= 2 ? static_cast<std::uint64_t>(state.spread) : 0;
    // A gap is written in whole milliseconds, rounded down: the bound is never too early.
    tick.notBeforeNs = (head & 1) != 0
                           ? tick.stampNs - (unzigzag(readVarint(offset)) + kTickMs) * kNsPerMs
                           : state.stampUs * kNsPerUs;
    // The last byte time set at or before this tick; looked up before state.tick moves on.
    const auto byteTime = std::upper_bound(
        byteTimes_.begin(), byteTimes_.end(), state.tick,
        [](std::uint64_t tickNumber, const ByteTime& b) { return tickNumber < b.fromTick; });
    tick.byteTimeNs = byteTime == byteTimes_.begin() ? 0 : std::prev(byteTime)->ns;
    state.tick++;
    state.offset = offset;
    state.first += tick.samples;
    state.stampUs = stampUs;
    state.deltaUs = deltaUs;
    state.samples = static_cast<std::int64_t>(tick.samples);
    return tick;
}

// Counts back from the stamp by the bytes received after the sample, spread evenly over the tick.
// With 5 samples, 16 spread bytes and 3 tail bytes, the second has 3 after it: 3 + 3 * 16 / 4 = 15
// byte times back, but not before notBeforeNs. `k` must lie in the tick.
std::int64_t TimeIndex::Tick::timeOf(SampleIndex k) const {
    const SampleIndex after = first + samples - 1 - k;  // samples after k in the tick
    std::uint64_t back = tailBytes;
    if (samples > 1) back += after * spreadBytes / (samples - 1);
    return std::max(stampNs - static_cast<std::int64_t>(back) * byteTimeNs, notBeforeNs);
}

// The last checkpoint that begins at or before `k`. At least one tick must be recorded, or there
// is none to step back to.
TimeIndex::DecodeState TimeIndex::checkpointFor(SampleIndex k) const {
    const auto checkpoint = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), k,
        [](SampleIndex sample, const DecodeState& state) { return sample < state.first; });
    return *std::prev(checkpoint);
}

// Needs k < stamped_: the loop ends only at the tick that holds `k`.
TimeIndex::Tick TimeIndex::tickOf(SampleIndex k) const {
    DecodeState state = checkpointFor(k);
    for (;;) {
        const Tick tick = decode(state);
        if (k < tick.first + tick.samples) return tick;
    }
}

// A checkpoint's stamp is that of the tick before it. Only one strictly before the time will do,
// since a tick stamped exactly then may hold the sample sought.
TimeIndex::DecodeState TimeIndex::stateForTime(std::int64_t monotonicNs) const {
    auto checkpoint = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), monotonicNs,
        [](std::int64_t ns, const DecodeState& state) { return ns <= state.stampUs * kNsPerUs; });
    return checkpoint == checkpoints_.begin() ? checkpoints_.front() : *std::prev(checkpoint);
}

std::int64_t TimeIndex::wallClockOf(SampleIndex k, std::int64_t monotonicNs) const {
    auto anchor =
        std::upper_bound(anchors_.begin(), anchors_.end(), k,
                         [](SampleIndex sample, const Anchor& a) { return sample < a.from; });
    // No anchor covers the sample, so its time of day is unknown and given as 0.
    if (anchor == anchors_.begin()) return 0;
    --anchor;
    return anchor->stamp.wallClockNs + (monotonicNs - anchor->stamp.monotonicNs);
}

std::optional<SampleTime> TimeIndex::timeOf(SampleIndex k) const {
    if (k >= stamped_) return std::nullopt;
    const Tick tick = tickOf(k);
    const std::int64_t monotonicNs = tick.timeOf(k);
    return SampleTime{monotonicNs - *originNs_, wallClockOf(k, monotonicNs), tick.late};
}

// Within a tick the times grow with the sample: the first at or after `ns`, or the tick's end.
static SampleIndex firstInTick(const auto& tick, std::int64_t ns) {
    SampleIndex low = tick.first, high = tick.first + tick.samples;
    while (low < high) {
        const SampleIndex middle = low + (high - low) / 2;
        if (tick.timeOf(middle) >= ns)
            high = middle;
        else
            low = middle + 1;
    }
    // The tick's end means that its last sample came before `ns` though its stamp did not; that
    // index is the next tick's first sample.
    return low;
}

SampleIndex TimeIndex::firstAtOrAfter(std::int64_t sinceFirstNs) const {
    SampleIndex found = stamped_;
    firstAtOrAfterEach({&sinceFirstNs, 1}, {&found, 1});
    return found;
}

// One pass forward for all the times, which is why they must ascend: the decoded tick never goes
// back. There must be at least one time once samples are stamped.
void TimeIndex::firstAtOrAfterEach(std::span<const std::int64_t> ascendingNs,
                                   std::span<SampleIndex> out) const {
    std::size_t i = 0;
    if (stamped_ > 0) {
        DecodeState state = stateForTime(*originNs_ + ascendingNs.front());
        Tick tick = decode(state);
        for (; i < ascendingNs.size() && i < out.size(); ++i) {
            const std::int64_t ns = *originNs_ + ascendingNs[i];
            while (tick.stampNs < ns && state.first < stamped_) {
                // Far on, a search beats decoding every tick on the way.
                const std::size_t next = state.tick / kTicksPerCheckpoint + 1;
                // The next checkpoint's stamp is before `ns`, so every tick up to it is too and
                // can be skipped.
                if (next < checkpoints_.size() && checkpoints_[next].stampUs * kNsPerUs < ns)
                    state = stateForTime(ns);
                tick = decode(state);
            }
            // Even the last tick ends before `ns`, and so before the times that follow; the loop
            // below gives them all stamped_.
            if (tick.stampNs < ns) break;
            out[i] = firstInTick(tick, ns);
        }
    }
    for (; i < out.size(); ++i) out[i] = stamped_;
}

void TimeIndex::timesOf(SampleIndex from, std::span<SampleTime> out) const {
    if (out.empty()) return;
    DecodeState state = checkpointFor(from);
    // The anchor of `from`, and the sample from which the next one times.
    auto anchor =
        std::upper_bound(anchors_.begin(), anchors_.end(), from,
                         [](SampleIndex sample, const Anchor& a) { return sample < a.from; });
    // Steps through the anchors instead of searching for each sample, which works because `k` only
    // grows.
    const auto wallClock = [&](SampleIndex k, std::int64_t monotonicNs) -> std::int64_t {
        while (anchor != anchors_.end() && anchor->from <= k) ++anchor;
        if (anchor == anchors_.begin()) return 0;
        const Anchor& a = *std::prev(anchor);
        return a.stamp.wallClockNs + (monotonicNs - a.stamp.monotonicNs);
    };
    const SampleIndex to = from + out.size();
    // Ticks between the checkpoint and `from` are decoded but fill nothing. The whole range must
    // lie below stamped_, as decoding has no end check.
    for (SampleIndex k = from; k < to;) {
        const Tick tick = decode(state);
        for (; k < to && k < tick.first + tick.samples; ++k) {
            const std::int64_t monotonicNs = tick.timeOf(k);
            out[k - from] = {monotonicNs - *originNs_, wallClock(k, monotonicNs), tick.late};
        }
    }
}

std::optional<std::int64_t> TimeIndex::origin() const { return originNs_; }

std::size_t TimeIndex::memoryBytes() const {
    // Counts capacity, not size, since reserved room takes memory too.
    return sizeof(*this) + log_.memoryBytes() + checkpoints_.capacity() * sizeof(DecodeState) +
           anchors_.capacity() * sizeof(Anchor) + byteTimes_.capacity() * sizeof(ByteTime) +
           events_.capacity() * sizeof(Event);
}

}  // namespace inputs
