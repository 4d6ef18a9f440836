// SPDX-License-Identifier: GPL-3.0-or-later
// The eight inputs' model: what building it costs at reception, beside the text alone, in turns;
// what it takes a sample and a tick; and, with LINES lines held (default 1e9) brought in through
// the real receive poll in 115200-baud ticks, the queries a window asks: a screen of 1920
// columns at any zoom on a sample axis and a time axis, the time of a sample and the sample at a
// time, counts, the next and previous change of an input, the worst value search (data that
// rules out nothing), and the file's pages left resident after random reads.
//
// inputs_bench [LINES]   (run where the cache folder has 5 GB free per 1e9 lines)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "connection_start.h"
#include "receive_poll.h"
#include "received_hold.h"

namespace {

using inputs::SampleIndex;
using Clock = std::chrono::steady_clock;

// The clock is steady, so a change to the system's wall clock during a long run can't distort a
// measured time.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Values 0 to 255 with input 3 low in the first half of the lines and high in the second, and
// none whose inputs other than 3 and 7 read 0x64, so that a search for that finds nothing and
// no node rules it out.
std::string valueLines(bool inputThreeHigh, std::size_t bytes, std::mt19937_64& random) {
    std::string text;
    // The size is checked before a whole line of two to four characters is added, so the text can
    // pass `bytes` by up to three and ends in "\r". GeneratedLine can then go from its end back to
    // its start without joining two values.
    while (text.size() < bytes) {
        unsigned value = 0;
        // 0xF7 clears bit 3, which the half then sets or leaves low. The mask 0x77 ignores bits 3
        // and 7, so 0x64, 0x6C, 0xE4 and 0xEC are all drawn again.
        do value = (random() & 0xF7) | (inputThreeHigh ? 8 : 0);
        while ((value & 0x77) == 0x64);
        text += std::to_string(value) + "\r";
    }
    return text;
}

// A line that has `tickBytes` waiting each tick, from one of two prepared runs of lines.
class GeneratedLine final : public reading::SerialLine {
public:
    std::vector<std::string> runs;
    // `at` is the place in the current run and `leftInTick` what the tick may still give; bringIn
    // refills it from `tickBytes`. 115200 baud at ten bits a byte is 11,520 bytes a second, so
    // 1,152 in 100 ms.
    std::size_t run = 0, at = 0, tickBytes = 1'152, leftInTick = 0;
    std::int16_t openCom(std::int16_t port, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t) override {
        return port;
    }
    std::int16_t readByte(std::int16_t) override { return -1; }
    // Gives no more than the tick has left, then 0 until bringIn refills it. A request that
    // reaches the end of the run goes on from its start: with 10 bytes left there and 1,152 asked
    // for, it copies 10, sets `at` to 0 and copies 1,142 more.
    std::size_t readBytes(std::int16_t, unsigned char* buffer, std::size_t size) override {
        size = std::min(size, leftInTick);
        std::size_t given = 0;
        while (given < size) {
            const std::string& text = runs[run];
            const std::size_t piece = std::min(size - given, text.size() - at);
            std::copy_n(text.data() + at, piece, buffer + given);
            given += piece;
            at = (at + piece) % text.size();
        }
        leftInTick -= given;
        return given;
    }
    void closeCom(std::int16_t) override {}
};

// Passes what the poll receives straight to a hold and shows nothing, so that the display adds no
// cost to the timings. It keeps only a reference: the hold must outlive the window.
template <typename Hold>
class HoldWindow final : public reading::ReaderWindow {
public:
    explicit HoldWindow(Hold& hold) : hold_(hold) {}
    reading::SettingTexts settingTexts() const override {
        return {"1", "115200", "0", "8", "0", "1"};
    }
    void showStatus(std::string_view) override {}
    void explainStatus(std::string_view) override {}
    void appendReceived(std::string_view bytes) override { hold_.append(bytes); }
    void repaintReceived() override {}
    void receivedTickEnded(const reading::TickStamp& stamp, std::size_t bytesRead) override {
        // A Hold without this member compiles to an empty call, so the same window serves the
        // plain text and the full hold, and the two timings differ only by what the holds do.
        if constexpr (requires { hold_.tickEnded(stamp, bytesRead); })
            hold_.tickEnded(stamp, bytesRead);
    }
    void receptionChanged(const reading::ReceptionEvent& event) override {
        if constexpr (requires { hold_.receptionChanged(event); }) hold_.receptionChanged(event);
    }
    void clearReceived() override { hold_.clear(); }
    std::size_t receivedSize() const override { return 0; }
    bool writeReceived(int) const override { return true; }
    void reportSaveFailure(std::string_view, std::string_view) override {}
    void endProgram() override {}

private:
    Hold& hold_;
};

// Brings `lines` lines into `hold` through the receive poll, a tick of 100 ms at a time; the
// second half from the second run. Returns the seconds it took; counts the ticks in `ticks`.
std::size_t ticks = 0;
// `now` belongs to the caller and is only moved forward, so stamps keep rising from one call to
// the next. `ticks` is added to and never reset here. `count` is asked again before each tick, so
// the hold can end up to a tick's lines above `lines`.
template <typename Hold>
double bringIn(Hold& hold, GeneratedLine& line, std::size_t lines, const auto& count,
               std::int64_t& now) {
    HoldWindow<Hold> window(hold);
    reading::ReaderState state;
    // The clock reads `now` through a reference, so each tick is stamped with the simulated time,
    // however fast the loop really runs.
    state.clock = [&] { return reading::TickStamp{now, now + 1'767'225'600'000'000'000}; };
    reading::startConnection(state, line, window);
    line.run = 0;
    line.at = 0;
    const auto start = Clock::now();
    while (count() < lines) {
        // From here on input 3 is high instead of low. This makes its one change, near the middle
        // of the hold, which the edge searches in main rely on.
        if (count() >= lines / 2) line.run = 1;
        line.leftInTick = line.tickBytes;
        now += 100'000'000;
        ++ticks;
        reading::pollReceived(state, line, window);
    }
    return secondsSince(start);
}

// Page faults that had to wait for the disk, counted for the whole process since it started; only
// the difference between two calls tells what a query cost.
long majorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_majflt;
}

// Linux gives this figure in kB: "RssFile: 2048 kB" is cut after its eight-character label, read
// as 2048 and shifted to 2,097,152 bytes. It covers every file mapping of the process, the program
// and its libraries too. Returns 0 if the entry isn't found.
std::size_t residentFileBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string entry; std::getline(status, entry);)
        if (entry.rfind("RssFile:", 0) == 0) return std::stoul(entry.substr(8)) << 10;
    return 0;
}

// Keeps the slowest call, not the mean, so that a rare slow query isn't averaged away. `work` gets
// the turn's number, which some callers use to pick a position.
template <typename Work>
double worstMs(int times, Work work) {
    double worst = 0;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        work(i);
        worst = std::max(worst, secondsSince(start) * 1e3);
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    // Read as a floating-point number so that "1e9" works as an argument; an integer parse would
    // stop after the 1.
    const auto lines = static_cast<std::size_t>(argc > 1 ? std::atof(argv[1]) : 1e9);
    std::mt19937_64 random(29);
    GeneratedLine line;
    line.runs = {valueLines(false, 64 << 20, random), valueLines(true, 64 << 20, random)};
    std::int64_t now = 1'000'000'000;

    // Building at reception, beside the text alone, in turns.
    {
        constexpr std::size_t kTurnLines = 20'000'000;
        // Each side keeps its fastest of three turns, which drops turns slowed by other work on
        // the machine; the large starting values lose to the first real time. Taking turns spreads
        // a drift in speed over both. Each turn starts with an empty hold.
        double alone = 1e9, withModel = 1e9;
        for (int turn = 0; turn < 3; ++turn) {
            {
                reading::ReceivedLines text;
                alone = std::min(
                    alone, bringIn(
                               text, line, kTurnLines, [&] { return text.pieceCount() - 1; }, now));
            }
            {
                hold::ReceivedHold hold;
                withModel = std::min(
                    withModel,
                    bringIn(
                        hold, line, kTurnLines, [&] { return hold.inputs().sampleCount(); }, now));
            }
        }
        std::printf(
            "through the poll, ns a line: text alone %.1f, with the model %.1f, "
            "the model %.1f\n",
            alone / kTurnLines * 1e9, withModel / kTurnLines * 1e9,
            (withModel - alone) / kTurnLines * 1e9);
    }
    // A classroom loop: a line every tick.
    {
        hold::ReceivedHold hold;
        line.tickBytes = 5;
        bringIn(
            hold, line, 100'000, [&] { return hold.inputs().sampleCount(); }, now);
        const auto footprint = hold.inputs().footprint();
        std::printf("a line a tick, 1e5 ticks: the tick index %.2f B a tick\n",
                    static_cast<double>(footprint.tickIndexBytes) / 1e5);
        // The large hold below reads from the same line, so the full tick size has to be put back
        // first.
        line.tickBytes = 1'152;
    }

    hold::ReceivedHold hold;
    // The earlier runs counted their ticks here too; without the reset the bytes a tick below
    // would come out too low.
    ticks = 0;
    const double seconds = bringIn(
        hold, line, lines, [&] { return hold.inputs().sampleCount(); }, now);
    const inputs::InputsModel& model = hold.inputs();
    const SampleIndex n = model.sampleCount();
    const auto footprint = model.footprint();
    std::printf("%zu lines (%.2f GB of text) brought in in %.1f s: %.1f ns a line\n", n,
                static_cast<double>(hold.lines().size()) / 1e9, seconds, seconds / n * 1e9);
    // The tick index is part of the stored and memory bytes together, so it is taken off their sum
    // to leave the pyramid and counters.
    std::printf(
        "summaries: %.4f B a sample stored, %.5f B a sample in memory; of them the tick "
        "index %.2f B a tick (%zu ticks); pyramid and counters %.4f B a sample\n",
        static_cast<double>(footprint.storedBytes) / n,
        static_cast<double>(footprint.memoryBytes) / n,
        static_cast<double>(footprint.tickIndexBytes) / ticks, ticks,
        static_cast<double>(footprint.storedBytes + footprint.memoryBytes -
                            footprint.tickIndexBytes) /
            n);

    std::vector<inputs::Span> frame(1920);
    double worstSampleFrame = 0;
    // The last zoom fits the whole hold into the 1920 columns, whatever its size.
    for (const double perColumn :
         {0.1, 1.0, 10.0, 100.0, 127.0, 128.0, 1e3, 1e4, 1e5, 1e6, static_cast<double>(n) / 1920}) {
        const auto span = static_cast<SampleIndex>(perColumn * 1920);
        // Views at the start, a third of the way in and at the very end. A view wider than the
        // hold starts at 0, as n - span would have no valid result.
        const SampleIndex positions[] = {0, n / 3, n > span ? n - span : 0};
        const double ms = worstMs(3, [&](int i) { model.columns(positions[i], perColumn, frame); });
        std::printf("  frame of 1920 columns, %g samples a column: %.3f ms\n", perColumn, ms);
        worstSampleFrame = std::max(worstSampleFrame, ms);
    }
    const std::int64_t total = model.timeOf(n - 1)->sinceFirstNs;
    double worstTimeFrame = 0;
    // 1920 columns have 1921 edges: column c lies between edges c and c + 1.
    std::vector<std::int64_t> times(1921);
    std::vector<SampleIndex> edges(1921);
    for (const double share : {1e-7, 1e-5, 1e-3, 0.1, 1.0}) {
        const double perColumn = static_cast<double>(total) * share / 1920;
        // With a share of 1.0 the view from a third of the way in reaches past the last sample, so
        // times after the end are asked for too.
        const std::int64_t starts[] = {0, total / 3,
                                       total - static_cast<std::int64_t>(perColumn * 1920)};
        const double ms = worstMs(3, [&](int i) {
            for (std::size_t c = 0; c < times.size(); ++c)
                times[c] =
                    starts[i] + static_cast<std::int64_t>(perColumn * static_cast<double>(c));
            // A time-axis frame takes two steps: the column times become sample positions, then
            // each pair of neighbouring positions is summarised into a column. Both are in the
            // frame's time.
            model.firstAtOrAfterEach(times, edges);
            model.spans(edges, frame);
        });
        // The first step again by itself, on the times left by the last of the three views above.
        const double edgesMs = worstMs(3, [&](int) { model.firstAtOrAfterEach(times, edges); });
        std::printf("  time-axis frame, %.3g of the hold: %.3f ms (its edges %.3f ms)\n", share, ms,
                    edgesMs);
        worstTimeFrame = std::max(worstTimeFrame, ms);
    }
    std::printf("worst frame: %.3f ms on the sample axis, %.3f ms on the time axis\n",
                worstSampleFrame, worstTimeFrame);

    // Drawn before the clock starts, so the random generator isn't part of the time.
    std::vector<SampleIndex> picks(10'000);
    for (SampleIndex& k : picks) k = random() % n;
    auto start = Clock::now();
    // The results are summed and a digit of the sum is printed, so the compiler can't drop the
    // calls as unused.
    std::int64_t sum = 0;
    for (const SampleIndex k : picks) sum += model.timeOf(k)->sinceFirstNs;
    const double timeOfUs = secondsSince(start) / picks.size() * 1e6;
    start = Clock::now();
    // Spreads the questions over the hold in thousandths: a pick of 123,456 gives 456, so the time
    // asked for is 45.6% of the total. Multiplying before dividing keeps the precision.
    for (const SampleIndex k : picks)
        sum += static_cast<std::int64_t>(
            model.firstAtOrAfter(static_cast<std::int64_t>(k % 1000) * total / 1000));
    const double atTimeUs = secondsSince(start) / picks.size() * 1e6;
    std::printf("time of a sample %.2f us, sample at a time %.2f us (mean of 1e4; %lld)\n",
                timeOfUs, atTimeUs, static_cast<long long>(sum % 10));

    const long faultsBefore = majorFaults();
    const double wholeCountsMs = worstMs(3, [&](int) { model.counts(0, n); });
    const double rangeCountsMs = worstMs(100, [&](int) {
        // The two ends come in any order, so they are sorted; an equal pair is an empty range.
        SampleIndex a = random() % n, b = random() % n;
        model.counts(std::min(a, b), std::max(a, b), 0x0F);
    });
    std::printf(
        "counts over the whole hold: %.3f ms; over a random range, worst of 100: %.3f ms "
        "(%ld pages read from the disk)\n",
        wholeCountsMs, rangeCountsMs, majorFaults() - faultsBefore);
    // Input 3 makes the search pass about half the hold before it finds its change. Input 0
    // changes at random from line to line, so its next rise is usually a few samples away.
    std::printf(
        "next change of input 3 from the start (one change, mid-hold): %.3f ms; "
        "previous from the end: %.3f ms; next change of input 0 (random), worst of 100: "
        "%.3f ms\n",
        worstMs(3,
                [&](int) { model.findEdge(0, 3, inputs::Edge::Any, inputs::Direction::Forward); }),
        worstMs(
            3,
            [&](int) { model.findEdge(n - 1, 3, inputs::Edge::Any, inputs::Direction::Backward); }),
        worstMs(100, [&](int) {
            model.findEdge(random() % n, 0, inputs::Edge::Rising, inputs::Direction::Forward);
        }));
    {
        // As the hover asks: no further than a view either side, where input 3 stays put. The
        // same samples for both, read once before, so that neither pays for their first read.
        constexpr SampleIndex kView = 2'000;
        double unlimitedMs = 0, limitedMs = 0;
        for (int i = 0; i < 100; ++i) {
            // Keeps k + kView below n / 2, where input 3 is still low, so the limited search ends
            // without a find while the unlimited one goes on to mid-hold. n / 2 must be above
            // kView.
            const SampleIndex k = random() % (n / 2 - kView);
            (void)model.sample(k);
            const auto next = [&](std::optional<SampleIndex> limit) {
                return worstMs(1, [&](int) {
                    model.findEdge(k, 3, inputs::Edge::Any, inputs::Direction::Forward, 0, limit);
                });
            };
            unlimitedMs = std::max(unlimitedMs, next(std::nullopt));
            limitedMs = std::max(limitedMs, next(k + kView));
        }
        std::printf(
            "next change of input 3 from a random sample of the first half, worst of 100: %.3f "
            "ms; no further than %llu samples (none there): %.3f ms; previous from the end no "
            "further than that: %.3f ms\n",
            unlimitedMs, static_cast<unsigned long long>(kView), limitedMs, worstMs(100, [&](int) {
                model.findEdge(n - 1, 3, inputs::Edge::Any, inputs::Direction::Backward, 0,
                               n - 1 - kView);
            }));
    }
    {
        // The mask and value that valueLines never generates, so the search has to go through to
        // the end of the hold.
        inputs::ValueSearch search(model, {0x77, 0x64}, 0, inputs::Direction::Forward);
        start = Clock::now();
        double slowestSliceMs = 0;
        inputs::ValueSearch::Progress progress;
        // Each step looks at a bounded number of samples and returns, so the slowest slice is the
        // longest the search holds up its caller at a time.
        do {
            const auto slice = Clock::now();
            progress = search.step(1'000'000);
            slowestSliceMs = std::max(slowestSliceMs, secondsSince(slice) * 1e3);
        } while (progress.state == inputs::ValueSearch::Progress::State::Running);
        const double searched = secondsSince(start);
        std::printf(
            "value search that nothing rules out, the whole hold: %.1f s (%.0f million "
            "samples a second), slices of 1e6 samples: worst %.1f ms\n",
            searched, static_cast<double>(n) / searched / 1e6, slowestSliceMs);
    }
    // Taken before the sequential read, so the last figures printed show the growth from that read
    // and the random ones together.
    const std::size_t residentBefore = residentFileBytes();
    {
        const SampleIndex read = std::min<SampleIndex>(n, 100'000'000);
        std::vector<inputs::Sample> samples(256);
        std::vector<inputs::SampleTime> times(256);
        // One reader serves the whole loop, so each run goes on where the one before ended.
        // 100,000,000 samples are 390,625 runs of 256, so the last run then ends exactly at n.
        inputs::SampleReader reader(model);
        std::uint64_t values = 0;
        start = Clock::now();
        for (SampleIndex k = n - read; k < n; k += samples.size()) {
            reader.read(k, samples, times);
            // Uses something from each run, and prints it below, so that the reads can't be
            // optimised away.
            values += samples[0].value + static_cast<std::uint64_t>(times[0].sinceFirstNs & 1);
        }
        const double readSeconds = secondsSince(start);
        std::printf(
            "the last %llu samples with their times, in runs of 256 read on: %.1f million "
            "samples a second, file pages resident %.1f MB (%llu)\n",
            static_cast<unsigned long long>(read), static_cast<double>(read) / readSeconds / 1e6,
            static_cast<double>(residentFileBytes()) / 1e6,
            static_cast<unsigned long long>(values % 10));
    }
    // Spread over the whole hold, these touch scattered pages, unlike the read above; the resident
    // size afterwards shows how many of them stay in memory.
    for (int i = 0; i < 200'000; ++i) (void)model.sample(random() % n);
    std::printf(
        "200000 random samples read after those: file pages resident %.1f MB before, %.1f MB "
        "after\n",
        static_cast<double>(residentBefore) / 1e6, static_cast<double>(residentFileBytes()) / 1e6);
}
