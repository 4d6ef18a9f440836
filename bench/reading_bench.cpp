// SPDX-License-Identifier: GPL-3.0-or-later
// The leading-number rule and the receive poll's loop alone, without a window.
#include <benchmark/benchmark.h>

#include "buffer_line.h"
#include "leading_number.h"
#include "receive_poll.h"

namespace {

// Times two pieces of the reader on their own. Each capture hands one fixed text to the number
// parser, while PollLoop queues bytes on a BufferLine and lets pollReceived carry them to a window
// that drops them, so neither text storage nor painting enters the figure.
void LeadingNumber(benchmark::State& state, const char* text) {
    for (auto _ : state) benchmark::DoNotOptimize(reading::leadingNumber(text));
}
BENCHMARK_CAPTURE(LeadingNumber, port, "1 COM1");
BENCHMARK_CAPTURE(LeadingNumber, baud, "115200");
BENCHMARK_CAPTURE(LeadingNumber, stop_bits, "1 stop1.5");
BENCHMARK_CAPTURE(LeadingNumber, exponent, "  1.5D3 and more");

class DiscardingWindow final : public reading::ReaderWindow {
public:
    reading::SettingTexts settingTexts() const override { return {}; }
    void showStatus(std::string_view) override {}
    void explainStatus(std::string_view) override {}
    // Passing the pointer to DoNotOptimize keeps the delivered bytes observable, so the compiler
    // cannot discard the work that produced them.
    void appendReceived(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
    void repaintReceived() override {}
    void clearReceived() override {}
    std::size_t receivedSize() const override { return 0; }
    bool writeReceived(int) const override { return true; }
    void reportSaveFailure(std::string_view, std::string_view) override {}
    void endProgram() override {}
};

// One tick draining `range(0)` bytes of short lines; reported per byte.
void PollLoop(benchmark::State& state) {
    BufferLine line;
    DiscardingWindow window;
    reading::ReaderState reading{1};
    const std::string arrived = shortLines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Refilled inside the timed loop, so the cost of arrive counts towards each tick.
        line.arrive(arrived);
        reading::pollReceived(reading, line, window);
    }
    // Items are bytes here: 1000 iterations of 1152 give 1152000 for both counters.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PollLoop)->Arg(1152)->Arg(2 << 20);

}  // namespace

BENCHMARK_MAIN();
