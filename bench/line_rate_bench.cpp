// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it runs, its real window and librs232.so, while a pseudo-terminal delivers
// 115200-baud traffic (1152 bytes every 100 ms). Prints the share of one core it uses, how long a
// click waits for its handler, and the resident memory per byte held.
//
// line_rate_bench SCENARIO [SECONDS]
//   empty   short lines, all the same (inputs that stay put), nothing held before
//   values  lines of every value 0 to 255 in turn, measured after 30 s
//   counter lines that never come again
//   held    short lines, 50 MB held before
//   no-cr   a stream without CR that has run for 5 minutes (3.5 MB held on one line)
//   idle    nothing arrives: the floor that the event loop and the timer cost
//   memory  only the memory figures: 50 MB of short lines, then 50 MB without CR
// A SCENARIO+inputs or SCENARIO+whole runs it with the inputs window open and following, at 10
// samples a pixel or with the whole hold in view, after 1 MB of counter lines held.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <string>

#include "buffer_line.h"
#include "form1.h"
#include "inputs_window.h"
#include "lanes_view.h"
#include "line_rate_run.h"
#include "rs232_library.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kFiveMinutesOfLine = 300 * 11520;

void holdMegabytes(form::Form1& form, const std::string& megabyte, std::size_t megabytes) {
    for (std::size_t i = 0; i < megabytes; ++i) form.appendReceived(megabyte);
}

double heldCost(form::Form1& form, const std::string& megabyte) {
    const double before = residentBytes();
    holdMegabytes(form, megabyte, 50);
    QApplication::processEvents();
    return (residentBytes() - before) / static_cast<double>(50 * kMegabyte);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::string scenario = argc > 1 ? argv[1] : "empty";
    const std::size_t plus = scenario.find('+');
    const std::string inputs = plus == std::string::npos ? "" : scenario.substr(plus + 1);
    scenario = scenario.substr(0, plus);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;

    int controller = -1, device = -1;
    char path[256];
    if (openpty(&controller, &device, path, nullptr, nullptr) != 0) return 1;
    setenv("RS232_COM1", path, 1);

    serial::Rs232Library line;
    hold::ReceivedHold received;
    form::Form1 form(received, line);
    form.show();
    if (!inputs.empty()) {
        // Enough held to zoom out to 10 samples a pixel.
        holdMegabytes(form, counterLines(kMegabyte), 1);
        form.showInputs();
        auto* lanes = form.inputsWindow()->findChild<inputs_view::LanesView*>();
        if (inputs == "whole") {
            lanes->zoomToFit();
        } else {
            lanes->zoomToOneToOne();  // a sample per 8 pixels: 80 times as many
            lanes->zoomBy(80, lanes->width() - 1);
        }
        lanes->followEnd();
    }
    QApplication::processEvents();

    if (scenario == "memory") {
        const double lines = heldCost(form, shortLines(kMegabyte));
        form.clearReceived();
        hold::ReceivedHold otherHeld;
        form::Form1 other(otherHeld, line);
        const double noCr = heldCost(other, withoutLineBreaks(kMegabyte));
        std::printf(
            "memory: %.2f resident bytes per held byte of short lines, %.2f without CR "
            "(target <= 8)\n",
            lines, noCr);
        return 0;
    }

    const bool lineBreaks = scenario != "no-cr";
    const std::string pattern = scenario == "values"    ? valueLines(kMegabyte)
                                : scenario == "counter" ? counterLines(kMegabyte)
                                : lineBreaks            ? shortLines(kMegabyte)
                                                        : withoutLineBreaks(kMegabyte);
    if (scenario == "held") holdMegabytes(form, shortLines(kMegabyte), 50);
    if (scenario == "no-cr") form.appendReceived(withoutLineBreaks(kFiveMinutesOfLine));

    const LineRateFigures figures =
        measureAtLineRate(form, controller, scenario == "idle" ? std::string() : pattern, seconds,
                          scenario == "values" ? 30 : 1);
    std::printf(
        "%s%s%s on %s: cpu_percent=%.2f click_median_ms=%.2f click_max_ms=%.2f "
        "received_bytes=%zu (targets: cpu <= 2 %%, click <= 100 ms)\n",
        scenario.c_str(), inputs.empty() ? "" : "+", inputs.c_str(),
        qPrintable(QGuiApplication::platformName()), figures.cpuPercent, figures.clickMedianMs,
        figures.clickMaxMs, form.receivedText().size());
    return 0;
}
