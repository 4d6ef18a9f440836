// SPDX-License-Identifier: GPL-3.0-or-later
// A month of data held: GIGABYTES (default 8) of short lines brought in through the real window
// and its receive poll, in bursts. Then the program's resident memory (after 1 GB and at the
// end), Ctrl+Home and Ctrl+End to the first repaint, two saves of the whole text to DATA.TXT
// beside two of `cp` of that file in the same folder, and, with the real serial library on a
// pseudo-terminal, the share of one core at the 115200-baud line rate and the click latency, as
// line_rate_bench.
//
// large_hold_bench [GIGABYTES [SECONDS]]   (run in a folder with three times GIGABYTES free)
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "../tests/form1_tick.h"  // not by the tests' folder, whose pty.h is not <pty.h>
#include "buffer_line.h"
#include "form1.h"
#include "line_rate_run.h"
#include "received_text_view.h"
#include "rs232_library.h"

namespace {

constexpr double kMegabyte = 1 << 20;
constexpr std::size_t kBurst = std::size_t{4} << 20;  // small beside what is held

// The burst stand-in while the text is brought in, the real library afterwards.
class SwitchedLine final : public reading::SerialLine {
public:
    reading::SerialLine* current = nullptr;
    std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                         std::int16_t dataBits, std::int16_t stopBits, std::int16_t inQueue,
                         std::int16_t outQueue) override {
        return current->openCom(port, baud, parity, dataBits, stopBits, inQueue, outQueue);
    }
    std::int16_t readByte(std::int16_t port) override { return current->readByte(port); }
    std::size_t readBytes(std::int16_t port, unsigned char* buffer, std::size_t size) override {
        return current->readBytes(port, buffer, size);
    }
    void closeCom(std::int16_t port) override { current->closeCom(port); }
    std::optional<std::string> deviceOf(std::int16_t port) override {
        return current->deviceOf(port);
    }
    reading::LineFailure lastFailure(std::int16_t port) override {
        return current->lastFailure(port);
    }
    reading::PortState portState(std::int16_t port) override { return current->portState(port); }
};

double secondsSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// From the key press to the end of the first repaint of the text it moved to.
double millisecondsToRepaint(text_view::ReceivedTextView& view, int key) {
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) seen = true;
            return false;
        }
    } paint;
    view.viewport()->installEventFilter(&paint);
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
    while (!paint.seen) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    view.viewport()->removeEventFilter(&paint);
    return milliseconds;
}

// A save of the whole text to DATA.TXT in `folder`, in seconds, after a sync, so that it starts
// with nothing left to write back.
double timedSave(form::Form1& form, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    sync();
    QElapsedTimer clock;
    clock.start();
    form.findChild<QPushButton*>("Command5")->click();
    const double seconds = secondsSince(clock);
    std::filesystem::current_path("..");
    return seconds;
}

// `cp` of `from` to `to` in seconds, started as the save is; `to` is removed afterwards.
double timedCopy(const std::string& from, const std::string& to) {
    sync();
    QElapsedTimer clock;
    clock.start();
    if (std::system(("cp " + from + " " + to).c_str()) != 0) throw std::runtime_error("cp failed");
    const double seconds = secondsSince(clock);
    std::filesystem::remove(to);
    return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::size_t gigabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::filesystem::path folder = std::filesystem::absolute("large-hold-bench");
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    int controller = -1, device = -1;
    char path[256];
    if (openpty(&controller, &device, path, nullptr, nullptr) != 0) return 1;
    setenv("RS232_COM1", path, 1);
    BufferLine bursts;
    serial::Rs232Library rs232;
    SwitchedLine line;
    line.current = &bursts;
    hold::ReceivedHold received;
    form::Form1 form(received, line);
    form.show();
    QApplication::processEvents();
    form.findChild<QPushButton*>("Command1")->click();

    const double residentBefore = residentBytes();
    double residentAtOneGigabyte = 0;
    QElapsedTimer clock;
    clock.start();
    const std::string burst = shortLines(kBurst);
    const std::size_t target = gigabytes << 30;
    while (form.receivedText().size() < target) {
        bursts.arrive(burst);
        tickTimer1(form);
        QApplication::processEvents();
        if (residentAtOneGigabyte == 0 && form.receivedText().size() >= (std::size_t{1} << 30))
            residentAtOneGigabyte = residentBytes();
    }
    const double held = static_cast<double>(form.receivedText().size());
    std::printf("held %.2f GB in %.1f s (%.0f MB/s through the receive poll)\n", held / (1 << 30),
                secondsSince(clock), held / kMegabyte / secondsSince(clock));
    std::printf(
        "resident: %.0f MB before, %.0f MB at 1 GB, %.0f MB at %.2f GB (target <= 150 MB, flat)\n",
        residentBefore / kMegabyte, residentAtOneGigabyte / kMegabyte, residentBytes() / kMegabyte,
        held / (1 << 30));

    auto* view = form.findChild<text_view::ReceivedTextView*>("Text4");
    view->setFocus();
    QApplication::processEvents();
    const double home = millisecondsToRepaint(*view, Qt::Key_Home);
    const double end = millisecondsToRepaint(*view, Qt::Key_End);
    std::printf("Ctrl+Home to its repaint %.2f ms, Ctrl+End %.2f ms\n", home, end);

    // The first large write after the text came in runs slower, whichever it is: so the save
    // and cp go twice, in the order save, cp, cp, save, and the faster of each pair counts.
    const double firstSave = timedSave(form, "first");
    const double megabytes =
        static_cast<double>(std::filesystem::file_size("first/DATA.TXT")) / kMegabyte;
    const double firstCopy = timedCopy("first/DATA.TXT", "copy.txt");
    const double lastCopy = timedCopy("first/DATA.TXT", "copy.txt");
    const double lastSave = timedSave(form, "second");
    std::printf(
        "save %.0f and %.0f MB/s, cp of the saved file %.0f and %.0f MB/s in the same folder "
        "(in the order save, cp, cp, save): the faster of each, ratio %.2f (target >= 0.8); "
        "resident after the saves %.0f MB\n",
        megabytes / firstSave, megabytes / lastSave, megabytes / firstCopy, megabytes / lastCopy,
        std::min(firstCopy, lastCopy) / std::min(firstSave, lastSave), residentBytes() / kMegabyte);
    std::filesystem::remove_all("first");
    std::filesystem::remove_all("second");
    sync();  // the line rate is measured with no writing back going on

    line.current = &rs232;
    const LineRateFigures figures =
        measureAtLineRate(form, controller, shortLines(1 << 20), seconds);
    std::printf(
        "line rate with %.2f GB held on %s: cpu_percent=%.2f click_median_ms=%.2f "
        "click_max_ms=%.2f resident %.0f MB (targets: cpu as with nothing held, <= 2 %%)\n",
        held / (1 << 30), qPrintable(QGuiApplication::platformName()), figures.cpuPercent,
        figures.clickMedianMs, figures.clickMaxMs, residentBytes() / kMegabyte);
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return 0;
}
