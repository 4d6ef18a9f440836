// The program as it runs, its real window and librs232.so, while a pseudo-terminal delivers
// 115200-baud traffic (1152 bytes every 100 ms). Prints the share of one core it uses, how long a
// click waits for its handler, and the resident memory per byte held.
//
// line_rate_bench SCENARIO [SECONDS]
//   empty   short lines, nothing held before
//   held    short lines, 50 MB held before
//   no-cr   a stream without CR that has run for 5 minutes (3.5 MB held on one line)
//   idle    nothing arrives: the floor that the event loop, the timer and the clicks cost
//   memory  only the memory figures: 50 MB of short lines, then 50 MB without CR
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "buffer_line.h"
#include "serial/rs232_library.h"
#include "window/form1.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kBytesPerTick = 1152;
constexpr std::size_t kFiveMinutesOfLine = 300 * 11520;

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void hold(window::Form1& form, const std::string& megabyte, std::size_t megabytes) {
    for (std::size_t i = 0; i < megabytes; ++i) form.appendReceived(megabyte);
}

double heldCost(window::Form1& form, const std::string& megabyte) {
    const double before = residentBytes();
    hold(form, megabyte, 50);
    QApplication::processEvents();
    return (residentBytes() - before) / static_cast<double>(50 * kMegabyte);
}

// A child process playing the device: `pattern` paced at the line rate, until it is killed.
pid_t startDevice(int controller, const std::string& pattern) {
    const pid_t child = fork();
    if (child != 0) return child;
    for (std::size_t at = 0;; at = (at + kBytesPerTick) % (pattern.size() - kBytesPerTick)) {
        if (write(controller, pattern.data() + at, kBytesPerTick) < 0) _exit(1);
        usleep(100'000);
    }
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string scenario = argc > 1 ? argv[1] : "empty";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;

    int controller = -1, device = -1;
    char path[256];
    if (openpty(&controller, &device, path, nullptr, nullptr) != 0) return 1;
    setenv("RS232_COM1", path, 1);

    serial::Rs232Library line;
    window::Form1 form(line);
    form.show();
    QApplication::processEvents();

    if (scenario == "memory") {
        const double lines = heldCost(form, shortLines(kMegabyte));
        form.clearReceived();
        window::Form1 other(line);
        const double noCr = heldCost(other, withoutLineBreaks(kMegabyte));
        std::printf(
            "memory: %.2f resident bytes per held byte of short lines, %.2f without CR "
            "(target <= 8)\n",
            lines, noCr);
        return 0;
    }

    const bool lineBreaks = scenario != "no-cr";
    const std::string pattern = lineBreaks ? shortLines(kMegabyte) : withoutLineBreaks(kMegabyte);
    if (scenario == "held") hold(form, shortLines(kMegabyte), 50);
    if (scenario == "no-cr") form.appendReceived(withoutLineBreaks(kFiveMinutesOfLine));

    auto* start = form.findChild<QPushButton*>("Command1");
    start->click();
    const pid_t writer = scenario == "idle" ? 0 : startDevice(controller, pattern);

    // Clicks on the start button (which reopens the same port between two ticks, losing
    // nothing) twice a second; each is timed from being posted to its handler having run.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> clickMilliseconds;
    qint64 postedAt = 0;
    QObject::connect(start, &QPushButton::clicked, [&] {
        clickMilliseconds.push_back(static_cast<double>(clock.nsecsElapsed() - postedAt) / 1e6);
    });
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        const QPointF centre = QRectF(start->rect()).center();
        postedAt = clock.nsecsElapsed();
        QCoreApplication::postEvent(
            start, new QMouseEvent(QEvent::MouseButtonPress, centre, start->mapToGlobal(centre),
                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            start, new QMouseEvent(QEvent::MouseButtonRelease, centre, start->mapToGlobal(centre),
                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });

    double cpuAtStart = 0;
    qint64 wallAtStart = 0;
    QTimer::singleShot(1000, [&] {  // after a second of settling in
        cpuAtStart = cpuSeconds();
        wallAtStart = clock.nsecsElapsed();
        clickMilliseconds.clear();
        clicker.start(500);
    });
    QTimer::singleShot(1000 + seconds * 1000, [&] { QCoreApplication::quit(); });
    QApplication::exec();

    const double cpu = cpuSeconds() - cpuAtStart;
    const double wall = static_cast<double>(clock.nsecsElapsed() - wallAtStart) / 1e9;
    if (writer != 0) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    const double maxClick = clickMilliseconds.empty() ? 0
                                                      : *std::max_element(clickMilliseconds.begin(),
                                                                          clickMilliseconds.end());
    std::printf(
        "%s on %s: cpu_percent=%.2f click_median_ms=%.2f click_max_ms=%.2f "
        "received_bytes=%zu (targets: cpu <= 2 %%, click <= 100 ms)\n",
        scenario.c_str(), qPrintable(QGuiApplication::platformName()), 100 * cpu / wall,
        median(clickMilliseconds), maxClick, form.receivedText().size());
    return 0;
}
