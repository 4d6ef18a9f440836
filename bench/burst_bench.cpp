// SPDX-License-Identifier: GPL-3.0-or-later
// How fast one tick of the real window absorbs a 2 MB burst of short lines, with nothing held
// and with 50 MB held (the median of five runs each); the ratio of the two is printed at the end
// of the same run.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

#include "buffer_line.h"
#include "form1.h"
#include "form1_tick.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kBurst = 2 * kMegabyte;
std::map<long, double> megabytesPerSecond;  // by megabytes held

void Burst(benchmark::State& state) {
    const long held = state.range(0);
    BufferLine line;
    hold::ReceivedHold received;
    form::Form1 form(received, line);
    form.show();
    QApplication::processEvents();
    form.findChild<QPushButton*>("Command1")->click();
    const std::string burst = shortLines(kBurst);
    const std::string chunk = shortLines(kMegabyte);
    for (auto _ : state) {
        state.PauseTiming();
        form.clearReceived();
        for (long i = 0; i < held; ++i) form.appendReceived(chunk);
        line.arrive(burst);
        state.ResumeTiming();
        tickTimer1(form);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBurst));
    state.counters["MB_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBurst) / kMegabyte, benchmark::Counter::kIsRate);
}
// The machine's speed drifts by more than the two differ: so each is measured five times, the
// ten runs in a random order, and the medians are compared.
BENCHMARK(Burst)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median" && run.counters.count("MB_per_s"))
                megabytesPerSecond[std::stol(run.run_name.args)] = run.counters.at("MB_per_s");
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (megabytesPerSecond.count(0) && megabytesPerSecond.count(50) && megabytesPerSecond[0] > 0)
        std::printf(
            "burst: %.1f MB/s with nothing held, %.1f MB/s with 50 MB held, ratio %.2f "
            "(targets: >= 20 MB/s, ratio >= 0.8)\n",
            megabytesPerSecond[0], megabytesPerSecond[50],
            megabytesPerSecond[50] / megabytesPerSecond[0]);
    benchmark::Shutdown();
    return 0;
}
