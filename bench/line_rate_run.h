// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window reading a pseudo-terminal that delivers 115200-baud traffic (1152 bytes
// every 100 ms) from a child process: the share of one core it takes, and how long a click
// waits for its handler.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "form1.h"

inline constexpr std::size_t kBytesPerTick = 1152;

inline double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A child process playing the device: `pattern` paced at the line rate, until it is killed.
inline pid_t startDevice(int controller, const std::string& pattern) {
    const pid_t child = fork();
    if (child != 0) return child;
    for (std::size_t at = 0;; at = (at + kBytesPerTick) % (pattern.size() - kBytesPerTick)) {
        if (write(controller, pattern.data() + at, kBytesPerTick) < 0) _exit(1);
        usleep(100'000);
    }
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct LineRateFigures {
    double cpuPercent = 0;
    double clickMedianMs = 0;
    double clickMaxMs = 0;
};

inline constexpr int kClickSeconds = 5;

// Starts reading (the start button) and feeds `pattern` into `controller` unless it is empty.
// After `settleSeconds` of settling in, measures the share of a core for `seconds` with nothing
// else going on, as the program runs while someone watches it; then for kClickSeconds more
// clicks the start button twice a second and times each click.
inline LineRateFigures measureAtLineRate(form::Form1& form, int controller,
                                         const std::string& pattern, int seconds,
                                         int settleSeconds = 1) {
    auto* start = form.findChild<QPushButton*>("Command1");
    start->click();
    const pid_t writer = pattern.empty() ? 0 : startDevice(controller, pattern);

    // Each click (which reopens the same port between two ticks, losing nothing) is timed from
    // being posted to its handler having run.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> clickMilliseconds;
    qint64 postedAt = 0;
    const auto timing = QObject::connect(start, &QPushButton::clicked, [&] {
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

    double cpuAtStart = 0, cpu = 0, wall = 0;
    qint64 wallAtStart = 0;
    const int settled = settleSeconds * 1000;
    QTimer::singleShot(settled, [&] {
        cpuAtStart = cpuSeconds();
        wallAtStart = clock.nsecsElapsed();
    });
    QTimer::singleShot(settled + seconds * 1000, [&] {
        cpu = cpuSeconds() - cpuAtStart;
        wall = static_cast<double>(clock.nsecsElapsed() - wallAtStart) / 1e9;
        clicker.start(500);
    });
    QTimer::singleShot(settled + (seconds + kClickSeconds) * 1000,
                       [&] { QCoreApplication::quit(); });
    QApplication::exec();
    QObject::disconnect(timing);

    if (writer != 0) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    const double maxClick = clickMilliseconds.empty() ? 0
                                                      : *std::max_element(clickMilliseconds.begin(),
                                                                          clickMilliseconds.end());
    return {100 * cpu / wall, median(clickMilliseconds), maxClick};
}
