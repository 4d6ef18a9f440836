// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcd_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "export_sample_walk.h"
#include "vcd_names.h"

namespace inputs {

namespace {

// Writes a range of samples as a VCD file, in slices of work that step() does. A Changes walks the
// range twice, passing on samples whose state differs from the one passed on before. The first
// walk writes nothing: rule() sets the origin and finds which time units give each change a tick
// of its own. Then chooseUnit() picks the unit, starts a fresh Changes and writes the header, and
// the second walk goes through write(). writeEnd() adds a closing time before finish().
struct TimeUnit {
    std::int64_t ns;
    const char* name;
};
// Coarsest first: chooseUnit() takes the first that keeps the changes apart, else the last.
constexpr std::array<TimeUnit, 3> kUnits{
    {{1'000'000, "1 ms"}, {100'000, "100 us"}, {10'000, "10 us"}}};

// A change's state: x on every wire for a gap.
struct State {
    bool isValue;
    std::uint8_t value;
    bool operator==(const State&) const = default;
};

State stateOf(const ExportedSample& sample) { return {sample.isValue, sample.value}; }

// The changes of the range, as the file has them: the walk's rows less a gap after a gap.
class Changes {
public:
    Changes(const ExportSource& source, ExportRange range)
        : walk_(source, range.from, range.to, ExportSampleWalk::Rows::Changes) {}

    template <typename OnChange>
    bool walk(std::size_t budget, OnChange&& onChange) {
        return walk_.walk(budget, [&](SampleIndex k, const ExportedSample& sample) {
            const State state = stateOf(sample);
            if (previous_ && *previous_ == state) return;
            // previous_ must still be the state before this one here; it is empty for the first
            // change, by which write() knows to give all eight wires.
            onChange(k, sample, previous_);
            previous_ = state;
        });
    }
    SampleIndex position() const { return walk_.position(); }

private:
    ExportSampleWalk walk_;
    std::optional<State> previous_;
};

// Rounds to the nearest tick, halves up, for ns from 0 on: 1'500'000 ns at 1 ms gives 2.
std::int64_t ticksIn(std::int64_t ns, std::int64_t unit) { return (ns + unit / 2) / unit; }

class VcdJob final : public ExportJob {
public:
    VcdJob(const ExportSource& source, ExportRange range, const InputNaming& inputs,
           const std::string& path)
        : ExportJob(path),
          source_(source),
          range_(range),
          inputs_(inputs),
          pass_(std::in_place, source, range) {}

    bool step(std::size_t budget) override {
        if (ended()) return false;
        if (!unit_) {
            if (pass_->walk(budget, [this](SampleIndex, const ExportedSample& sample,
                                           const std::optional<State>&) { rule(sample); }))
                return true;
            // The step that ends the first walk only picks the unit and writes the header; the
            // next one begins the second walk.
            chooseUnit();
            return true;
        }
        const bool more = pass_->walk(
            budget, [this](SampleIndex k, const ExportedSample& sample,
                           const std::optional<State>& previous) { write(k, sample, previous); });
        // A job that ended during the walk gets neither the closing time nor finish().
        if (ended()) return false;
        if (more) return true;
        writeEnd();
        return finish();
    }

    double progress() const override {
        const double done = shareDone(range_, pass_->position());
        // Each walk is half the work. chooseUnit() sets unit_ and restarts the walk together, so
        // the share goes on from 0.5.
        return unit_ ? 0.5 + done / 2 : done / 2;
    }

private:
    // The first pass: which units keep every change apart.
    void rule(const ExportedSample& sample) {
        if (!origin_) origin_ = sample.sinceFirstNs;
        const std::int64_t since = sample.sinceFirstNs - *origin_;
        for (std::size_t u = 0; u < kUnits.size(); ++u) {
            const std::int64_t ticks = ticksIn(since, kUnits[u].ns);
            // Changes at 0 and 0.4 ms both round to tick 0 at 1 ms, so that unit is out; at 100 us
            // they are 0 and 4.
            if (lastTicks_[u] && ticks <= *lastTicks_[u]) apart_[u] = false;
            lastTicks_[u] = ticks;
        }
        if (!first_) first_ = sample;
    }

    void chooseUnit() {
        std::size_t u = 0;
        while (u + 1 < kUnits.size() && !apart_[u]) ++u;
        unit_ = kUnits[u];
        // A new Changes has no previous state, so the second walk hands over the first sample as a
        // first again.
        pass_.emplace(source_, range_);
        writeHeader();
    }

    void writeHeader() {
        std::string header;
        // An empty range has no first sample, thus no date.
        if (first_) header += vcdDate(first_->wallClockNs);
        header += "$version\n\tcd4021-reader\n$end\n";
        // `to` is exclusive but the text names the last sample: 100 to 200 prints 100 až 199.
        header += "$comment\n\tVzorky " + std::to_string(range_.from) + " až " +
                  std::to_string(range_.to == 0 ? 0 : range_.to - 1) +
                  " přijatého textu; časy asi ±0,1 s. Mezera mezi hodnotami (řádek, který není "
                  "hodnotou) je x.\n$end\n";
        header += std::string("$timescale ") + unit_->name + " $end\n";
        header += "$scope module cd4021 $end\n";
        for (unsigned b = 0; b < 8; ++b) header += vcdWireDeclaration(b, inputs_.names[b]);
        header += "$upscope $end\n$enddefinitions $end\n";
        output_.append(header);
    }

    void write(SampleIndex, const ExportedSample& sample, const std::optional<State>& previous) {
        std::int64_t ticks = ticksIn(sample.sinceFirstNs - *origin_, unit_->ns);
        // Only the finest unit can still have ties here; ticks 5, 5, 5 become 5, 6, 7, so that
        // times keep rising.
        if (lastWritten_ && ticks <= *lastWritten_) ticks = *lastWritten_ + 1;  // none kept apart
        lastWritten_ = ticks;
        // Enough for the longest write: 22 bytes of time line, 10 of $dumpvars, 24 for eight wires
        // and 5 of $end make 61.
        char* at = output_.reserve(64);
        *at++ = '#';
        at = std::to_chars(at, at + 20, ticks).ptr;
        *at++ = '\n';
        if (!previous) at = writeView(at, "$dumpvars\n");
        const unsigned shown = sample.value ^ inputs_.invert;
        const unsigned before = previous ? previous->value ^ inputs_.invert : 0;
        for (unsigned b = 0; b < 8; ++b) {
            // A switch between value and gap rewrites all eight wires. Between values only flipped
            // bits go out, so 5 to 4 writes input 0 alone; the inversion is in both and cancels.
            const bool changed = !previous || sample.isValue != previous->isValue ||
                                 (sample.isValue && ((shown ^ before) >> b & 1));
            if (!changed) continue;
            *at++ = sample.isValue ? static_cast<char>('0' + (shown >> b & 1)) : 'x';
            *at++ = vcdIdentifier(b);
            *at++ = '\n';
        }
        if (!previous) at = writeView(at, "$end\n");
        output_.commit(at);
        ++lines_;
    }

    // One unit past the range's last sample, so that a viewer shows how long the last state
    // lasted (sigrok shows a state only up to the next time in the file).
    void writeEnd() {
        // Nothing written means no origin_ either, and no last sample to read.
        if (!lastWritten_) return;
        ExportedSample last;
        source_.read(range_.to - 1, std::span(&last, 1));
        const std::int64_t ticks = ticksIn(last.sinceFirstNs - *origin_, unit_->ns);
        char* at = output_.reserve(32);
        *at++ = '#';
        // Where write() pushed ticks past the true time, max() keeps the closing time later than
        // the last one written.
        at = std::to_chars(at, at + 20, std::max(ticks, *lastWritten_) + 1).ptr;
        *at++ = '\n';
        output_.commit(at);
    }

    // Held by reference: the source must outlive the job.
    const ExportSource& source_;
    ExportRange range_;
    InputNaming inputs_;
    std::optional<Changes> pass_;
    std::optional<std::int64_t> origin_;
    std::optional<ExportedSample> first_;
    std::array<std::optional<std::int64_t>, kUnits.size()> lastTicks_;
    std::array<bool, kUnits.size()> apart_{true, true, true};
    std::optional<TimeUnit> unit_;
    std::optional<std::int64_t> lastWritten_;
};

}  // namespace

std::unique_ptr<ExportJob> vcdExportJob(const ExportSource& source, ExportRange range,
                                        const InputNaming& inputs, const std::string& path) {
    // heldPart() is applied once, here, so both walks and the header's sample numbers share one
    // range.
    return std::make_unique<VcdJob>(source, heldPart(range, source), inputs, path);
}

ExportResult exportVcd(const ExportSource& source, ExportRange range, const InputNaming& inputs,
                       const std::string& path, const std::function<bool(double)>& progress) {
    const std::unique_ptr<ExportJob> job = vcdExportJob(source, range, inputs, path);
    return runExport(*job, progress);
}

}  // namespace inputs
