// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: picaxe-sim replays a known byte stream at 115200-baud pacing into the real window
// and librs232.so (offscreen) for SECONDS, with a save every so often and one at the end; then
// every saved record is compared byte for byte with what was sent.
//
// soak_run SECONDS   prints bytes sent, received and saved, differences, peak memory and CPU
//                    per second of received data; exits 1 when anything differs.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "form1.h"
#include "rs232_library.h"
#include "saved_records.h"
#include "simulator.h"
#include "temp_dir.h"
#include "test_bytes.h"

#ifndef SIMULATOR_PATH
#error "SIMULATOR_PATH names picaxe-sim"
#endif

namespace {

constexpr double kBytesPerSecond = 11520;  // 115200 baud, 8N1

// 64 KB in which every byte value, CR, LF and CR LF turn up, in lines of varying length.
std::string knownStream() {
    std::string stream;
    std::uint32_t state = 12345;
    while (stream.size() < 65536) {
        state = state * 1103515245 + 12345;
        const unsigned r = state >> 16;
        if (r % 17 == 0)
            stream += "\r\n";
        else if (r % 31 == 0)
            stream += '\r';
        else if (r % 37 == 0)
            stream += '\n';
        else
            stream.push_back(static_cast<char>(r & 0xFF));
    }
    return stream;
}

std::size_t differences(const std::string& saved, const std::string& expected) {
    std::size_t count = saved.size() > expected.size() ? saved.size() - expected.size()
                                                       : expected.size() - saved.size();
    for (std::size_t i = 0; i < std::min(saved.size(), expected.size()); ++i)
        count += saved[i] != expected[i];
    return count;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    TempDir dir;
    const std::string stream = knownStream();
    std::ofstream("stream.bin", std::ios::binary) << stream;
    const long passes = static_cast<long>(seconds * kBytesPerSecond / stream.size()) + 1;

    const std::string link = (dir.path() / "COM1").string();
    Simulator simulator(SIMULATOR_PATH, {"--replay", "stream.bin", "--baud", "115200", "--interval",
                                         "0", "--count", std::to_string(passes), "--link", link});
    setenv("RS232_COM1", link.c_str(), 1);

    serial::Rs232Library line;
    hold::ReceivedHold received;
    form::Form1 form(received, line);
    form.show();
    form.findChild<QComboBox*>("Combo2")->setCurrentText("115200");
    auto* save = form.findChild<QPushButton*>("Command5");
    form.findChild<QPushButton*>("Command1")->click();
    const double cpuAtStart = cpuSeconds();

    QTimer periodicSave;
    QObject::connect(&periodicSave, &QTimer::timeout, save, &QPushButton::click);
    periodicSave.start(std::max(5, seconds / 20) * 1000);
    QTimer simulatorEnded;
    QObject::connect(&simulatorEnded, &QTimer::timeout, [&] {
        if (!simulator.hasEnded()) return;
        simulatorEnded.stop();
        QTimer::singleShot(500, [&] {  // what was on its way has arrived
            save->click();
            QCoreApplication::quit();
        });
    });
    simulatorEnded.start(200);
    QTimer::singleShot((seconds * 2 + 60) * 1000, [&] {  // a stuck run ends too
        simulator.end(SIGTERM);
    });
    QApplication::exec();
    const double cpu = cpuSeconds() - cpuAtStart;
    rusage usage{};  // before the checks below hold copies of everything
    getrusage(RUSAGE_SELF, &usage);

    const std::string expected = [&] {
        std::string all;
        for (long i = 0; i < passes; ++i) all += stream;
        return asReceived(all);
    }();
    std::vector<std::string> saved;
    for (SavedRecord& record : savedRecords(fileBytes("DATA.TXT")))
        saved.push_back(std::move(record.text));
    std::size_t diff = saved.empty() ? expected.size() : differences(saved.back(), expected);
    std::size_t notPrefixes = 0;
    for (std::size_t i = 0; i + 1 < saved.size(); ++i)
        notPrefixes += !expected.starts_with(saved[i]);
    const double dataSeconds = static_cast<double>(form.receivedText().size()) / kBytesPerSecond;

    std::printf(
        "soak: %ld bytes sent in %ld passes, %zu bytes of text received, %zu saved in "
        "the last of %zu records; differences %zu, earlier records not a prefix %zu; "
        "peak memory %.1f MB; CPU %.2f ms per second of received data\n",
        passes * static_cast<long>(stream.size()), passes, form.receivedText().size(),
        saved.empty() ? 0 : saved.back().size(), saved.size(), diff, notPrefixes,
        static_cast<double>(usage.ru_maxrss) / 1024, 1000 * cpu / std::max(dataSeconds, 1e-9));
    return diff == 0 && notPrefixes == 0 && saved.size() >= 2 ? 0 : 1;
}
