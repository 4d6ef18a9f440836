// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs window over a large hold: SAMPLES (default 1e8) values fed into a hold as the
// receive poll feeds it at 115200 baud, in ticks stamped 100 ms apart. Then, with the lanes at
// 1920 x 400 pixels offscreen: each frame of a zoom-and-pan walk (summaries, the lanes, names,
// axis and marks) on the sample axis and on the time axis, its median and 99th percentile;
// the same for a hold with an edge in every column of every lane; a cursor update (the
// figures between the cursors and the cursors over the lanes' last picture) and a hover's
// figures; following the end as ticks come in; and opening the window.
//
// inputs_view_bench [SAMPLES [switch|edges]]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "figures.h"
#include "inputs_window.h"
#include "lanes_view.h"
#include "model_samples.h"
#include "received_hold.h"

namespace {

using inputs_view::LanesView;

// What a tick brings at 115200 baud: 11,520 bytes a second of lines of 4.57 bytes.
constexpr std::uint64_t kLinesATick = 2520;

// Switch-like values (one input changes now and then), or 0 and 255 in turn.
void feed(hold::ReceivedHold& hold, std::uint64_t samples, bool everyEdge) {
    std::mt19937 random(30);
    std::string tick;
    std::uint8_t value = 0;
    std::int64_t ns = 1'000'000'000;
    hold.receptionChanged({reading::ReceptionEvent::Kind::Started, {ns, ns}, 86'806});
    for (std::uint64_t k = 0; k < samples; ++k) {
        if (everyEdge)
            value = k % 2 ? 255 : 0;
        else if (random() % 64 == 0)
            value ^= static_cast<std::uint8_t>(1 << (random() % 8));
        tick += std::to_string(value);
        tick += "\r\n";
        if (k % kLinesATick == kLinesATick - 1 || k + 1 == samples) {
            hold.append(tick);
            ns += 100'000'000;
            hold.tickEnded({ns, ns}, tick.size());
            tick.clear();
        }
    }
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

double msOf(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

// Frames of a walk: the whole hold, zoomed in at places towards one sample per 8 pixels and
// out again, panned, and the end.
std::vector<double> walk(LanesView& lanes) {
    std::vector<double> frames;
    const auto frame = [&](auto change) {
        QElapsedTimer clock;
        clock.start();
        change();
        (void)lanes.grab();
        frames.push_back(msOf(clock));
    };
    std::mt19937 random(8);
    for (int round = 0; round < 4; ++round) {
        frame([&] { lanes.zoomToFit(); });
        const int at = 80 + static_cast<int>(random() % 1800);
        for (int i = 0; i < 36; ++i) frame([&] { lanes.zoomBy(0.5, at); });
        for (int i = 0; i < 20; ++i) frame([&] { lanes.panColumns(lanes.width() / 8.0); });
        for (int i = 0; i < 36; ++i) frame([&] { lanes.zoomBy(2, at); });
        frame([&] { lanes.followEnd(); });
        for (int i = 0; i < 30; ++i) frame([&] { lanes.zoomBy(0.5, lanes.width() - 2); });
    }
    return frames;
}

void report(const char* what, const std::vector<double>& ms) {
    std::printf("%-44s frames %4zu  median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, ms.size(),
                percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::uint64_t samples = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000'000;
    const bool everyEdge = argc > 2 && std::string(argv[2]) == "edges";
    hold::ReceivedHold hold;
    QElapsedTimer clock;
    clock.start();
    feed(hold, samples, everyEdge);
    std::printf("%llu samples (%s) held in %.1f s\n", static_cast<unsigned long long>(samples),
                everyEdge ? "0 and 255 in turn" : "switch-like", msOf(clock) / 1000);

    inputs_view::ModelSamples source(hold.inputs());
    LanesView lanes(source);
    lanes.resize(1920, 400);
    lanes.show();
    report("walk, sample axis", walk(lanes));
    lanes.setAxis(LanesView::Axis::Seconds);
    report("walk, time axis", walk(lanes));
    lanes.setAxis(LanesView::Axis::Samples);

    // An edge in every column: one sample a column.
    lanes.showRange(samples / 2, samples / 2 + 1920 - 76);
    std::vector<double> oneAColumn;
    for (int i = 0; i < 50; ++i) {
        clock.restart();
        lanes.panColumns(1);
        (void)lanes.grab();
        oneAColumn.push_back(msOf(clock));
    }
    report("one sample a column, panned by one", oneAColumn);

    lanes.zoomToFit();
    (void)lanes.grab();
    std::vector<double> cursor, hover;
    std::array<QString, 8> names;
    for (int i = 0; i < 8; ++i) names[i] = QStringLiteral("Vstup %1").arg(i);
    std::mt19937 random(5);
    for (int i = 0; i < 100; ++i) {
        const auto a = *lanes.sampleAt(100 + int(random() % 1700));
        clock.restart();
        lanes.setCursorA(a);
        lanes.setCursorB(a + samples / 3 < samples ? a + samples / 3 : a / 2);
        (void)inputs_view::cursorFigures(source, lanes.cursorA(), lanes.cursorB(), 0, names);
        (void)lanes.grab();
        cursor.push_back(msOf(clock));
        clock.restart();
        const inputs_view::SampleIndex reach =
            lanes.lastSampleInView() - inputs_view::SampleIndex(lanes.firstSample());
        (void)inputs_view::pulseFigures(source, int(i % 8), a, reach, false, names[i % 8]);
        hover.push_back(msOf(clock));
    }
    report("cursor update (figures and repaint)", cursor);
    report("hover figures", hover);

    // Following the end while a tick's samples come in, at 10 samples a pixel and with the
    // whole hold in view.
    std::int64_t ns = 1'000'000'000 + std::int64_t(samples / kLinesATick + 1) * 100'000'000;
    const auto following = [&](const char* what) {
        std::vector<double> ticks;
        std::string tick;
        for (int i = 0; i < 100; ++i) {
            tick.clear();
            for (std::uint64_t k = 0; k < kLinesATick; ++k) tick += k % 64 ? "5\r\n" : "7\r\n";
            clock.restart();
            hold.append(tick);
            ns += 100'000'000;
            hold.tickEnded({ns, ns}, tick.size());
            lanes.samplesChanged();
            (void)lanes.grab();
            ticks.push_back(msOf(clock));
        }
        report(what, ticks);
    };
    lanes.zoomToOneToOne();
    lanes.zoomBy(80, lanes.width() - 1);
    lanes.followEnd();
    following("following, 10 samples a pixel (a tick)");
    lanes.zoomToFit();
    lanes.followEnd();
    following("following, the whole hold in view (a tick)");

    std::vector<double> opening;
    for (int i = 0; i < 5; ++i) {
        clock.restart();
        inputs_view::InputsWindow window(hold);
        window.resize(inputs_view::InputsWindow::kSize);
        window.show();
        (void)window.grab();
        opening.push_back(msOf(clock));
    }
    report("opening the window", opening);
    return 0;
}
