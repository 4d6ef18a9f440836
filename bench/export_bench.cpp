// SPDX-License-Identifier: GPL-3.0-or-later
// The exports' rates: bytes a second written for a whole-hold CSV, samples a second scanned for
// a changes-only CSV and a VCD, to a real file (synced and renamed at the end). The samples come
// from a run-length source in memory that answers "the next different sample" by a binary
// search, so that what is measured is the export's own work; and then from the real model over
// a hold fed as the receive poll feeds it (Model*), the model's reading included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "csv_export.h"
#include "export_model_source.h"
#include "received_hold.h"
#include "vcd_export.h"

namespace {

using inputs::ExportedSample;
using inputs::SampleIndex;

// Runs of equal samples; a line lasts 390 us, as at 115200 baud.
class RunSource final : public inputs::ExportSource {
public:
    struct Run {
        SampleIndex start;
        bool isValue;
        std::uint8_t value;
    };
    RunSource(std::vector<Run> runs, SampleIndex count) : runs_(std::move(runs)), count_(count) {}

    SampleIndex sampleCount() const override { return count_; }
    void read(SampleIndex from, std::span<ExportedSample> out) const override {
        std::size_t run = runAt(from);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const SampleIndex k = from + i;
            while (run + 1 < runs_.size() && runs_[run + 1].start <= k) ++run;
            const std::int64_t since = static_cast<std::int64_t>(k) * kLineNs;
            out[i] = {runs_[run].isValue, false, runs_[run].value, since, kStartNs + since};
        }
    }
    std::string gapText(SampleIndex) const override { return "Start \"měření\""; }
    SampleIndex nextDifferent(SampleIndex from, SampleIndex to, std::uint8_t value) const override {
        std::size_t run = runAt(from);
        while (run < runs_.size() && runs_[run].isValue && runs_[run].value == value) ++run;
        return std::min(to, std::max(from, run < runs_.size() ? runs_[run].start : count_));
    }

private:
    static constexpr std::int64_t kLineNs = 390'000;
    static constexpr std::int64_t kStartNs = 1'798'811'949'123'000'000;
    std::size_t runAt(SampleIndex k) const {
        const auto after = std::upper_bound(
            runs_.begin(), runs_.end(), k, [](SampleIndex k, const Run& r) { return k < r.start; });
        return static_cast<std::size_t>(after - runs_.begin()) - 1;
    }
    std::vector<Run> runs_;
    SampleIndex count_;
};

// `count` samples with a change every `every` samples on average (1: a new value each), and a
// gap every `gapEvery`.
RunSource source(SampleIndex count, SampleIndex every, SampleIndex gapEvery) {
    std::mt19937_64 random(29);
    std::vector<RunSource::Run> runs;
    std::uint8_t value = 0;
    for (SampleIndex k = 0; k < count;) {
        if (k % gapEvery < every && !runs.empty() && runs.back().isValue) {
            runs.push_back({k++, false, 0});
            continue;
        }
        value = static_cast<std::uint8_t>(value + 1 + random() % 255);
        runs.push_back({k, true, value});
        k += every == 1 ? 1 : 1 + random() % (2 * every);
    }
    return RunSource(std::move(runs), count);
}

std::string outputPath() {
    return (std::filesystem::temp_directory_path() / "cd4021-export-bench.out").string();
}

void report(benchmark::State& state, SampleIndex samples, std::uint64_t bytes) {
    state.counters["samples_per_s"] =
        benchmark::Counter(static_cast<double>(samples) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["MB_per_s"] = benchmark::Counter(
        static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove(outputPath());
}

const auto keepGoing = [](double) { return true; };

// 20 million samples of random values, a gap in every 10,000: every sample a line.
void CsvWholeHold(benchmark::State& state) {
    const RunSource samples = source(20'000'000, 1, 10'000);
    for (auto _ : state)
        inputs::exportCsv(samples, {0, samples.sampleCount()}, {}, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(CsvWholeHold)->Unit(benchmark::kMillisecond)->UseRealTime();

// `range(0)` samples, a change every `range(1)` on average.
void CsvChangesOnly(benchmark::State& state) {
    const RunSource samples = source(static_cast<SampleIndex>(state.range(0)),
                                     static_cast<SampleIndex>(state.range(1)), 1'000'000'000);
    inputs::CsvOptions options;
    options.changesOnly = true;
    for (auto _ : state)
        inputs::exportCsv(samples, {0, samples.sampleCount()}, options, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(CsvChangesOnly)
    ->Args({1'000'000'000, 10'000})
    ->Args({100'000'000, 100})
    ->Args({20'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Vcd(benchmark::State& state) {
    const RunSource samples = source(static_cast<SampleIndex>(state.range(0)),
                                     static_cast<SampleIndex>(state.range(1)), 1'000'000'000);
    for (auto _ : state)
        inputs::exportVcd(samples, {0, samples.sampleCount()}, {}, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(Vcd)
    ->Args({1'000'000'000, 10'000})
    ->Args({100'000'000, 100})
    ->Args({20'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A hold of `lines` lines at 115200 baud, 256 lines a 100 ms tick, the value changing every
// `every` lines (1: every line), and a word in every 100,000th line.
std::unique_ptr<hold::ReceivedHold> heldLines(std::uint64_t lines, std::uint64_t every) {
    auto held =
        std::make_unique<hold::ReceivedHold>(std::filesystem::temp_directory_path().string());
    std::int64_t now = 1'000'000'000;
    const std::int64_t wallClock = 1'798'811'949'123'000'000;
    held->receptionChanged({reading::ReceptionEvent::Kind::Started, {now, wallClock}, 86'806});
    std::mt19937_64 random(29);
    std::string value = "0";
    std::string tick;
    for (std::uint64_t line = 0; line < lines;) {
        tick.clear();
        for (int i = 0; i < 256 && line < lines; ++i, ++line) {
            if (line % every == 0) value = std::to_string(random() % 256);
            tick += line % 100'000 == 99'999 ? "slovo" : value;
            tick += "\r\n";
        }
        held->append(tick);
        now += 100'000'000;
        held->tickEnded({now, wallClock + now}, tick.size());
    }
    return held;
}

// `range(0)` lines, a change every `range(1)`.
void ModelCsvWholeHold(benchmark::State& state) {
    const auto held = heldLines(static_cast<std::uint64_t>(state.range(0)),
                                static_cast<std::uint64_t>(state.range(1)));
    const inputs::ModelExportSource samples(held->inputs());
    for (auto _ : state)
        inputs::exportCsv(samples, {0, samples.sampleCount()}, {}, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(ModelCsvWholeHold)
    ->Args({2'000'000, 1})
    ->Args({20'000'000, 10'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `range(0)` lines, a change every `range(1)`.
void ModelCsvChangesOnly(benchmark::State& state) {
    const auto held = heldLines(static_cast<std::uint64_t>(state.range(0)),
                                static_cast<std::uint64_t>(state.range(1)));
    const inputs::ModelExportSource samples(held->inputs());
    inputs::CsvOptions options;
    options.changesOnly = true;
    for (auto _ : state)
        inputs::exportCsv(samples, {0, samples.sampleCount()}, options, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(ModelCsvChangesOnly)
    ->Args({100'000'000, 100'000})
    ->Args({2'000'000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ModelVcd(benchmark::State& state) {
    const auto held = heldLines(static_cast<std::uint64_t>(state.range(0)),
                                static_cast<std::uint64_t>(state.range(1)));
    const inputs::ModelExportSource samples(held->inputs());
    for (auto _ : state)
        inputs::exportVcd(samples, {0, samples.sampleCount()}, {}, outputPath(), keepGoing);
    report(state, samples.sampleCount(), std::filesystem::file_size(outputPath()));
}
BENCHMARK(ModelVcd)
    ->Args({100'000'000, 100'000})
    ->Args({2'000'000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
