// SPDX-License-Identifier: GPL-3.0-or-later
// What reading costs in RS232.dll under Wine, run by hand beside the tests:
//   python3 tests/windows/com_rig.py BUILD/bin/rs232_read_cost.exe
// Prints the median of five runs of each: a READBYTE with nothing waiting (one at the end of
// every tick of the program), and a megabyte through READBYTE and through RS232_READ, as a
// device sends it (at 115200 baud a tick brings about 1.2 kB); the megabyte comes as fast as the
// rig writes it into the pty, which bounds both.
#include "rs232.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "com_rig_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBytes = 1'000'000;

double medianMs(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

}  // namespace

int main() {
    SetEnvironmentVariableW(L"RS232_COM1", L"COM3");
    if (OPENCOM(1, 115200, 0, 8, 0, 100, 1) != 1) return 1;
    constexpr int kEmptyReads = 10000;
    const double empty = medianMs([] {
        for (int i = 0; i < kEmptyReads; ++i) READBYTE(1);
    });
    const double byByte = medianMs([] {
        comrig::ask("stream COM3 " + std::to_string(kBytes));
        for (std::size_t got = 0; got < kBytes;)
            if (READBYTE(1) >= 0) ++got;
    });
    const double inChunks = medianMs([] {
        comrig::ask("stream COM3 " + std::to_string(kBytes));
        unsigned char buffer[4096];
        for (std::size_t got = 0; got < kBytes;)
            got += static_cast<std::size_t>(RS232_READ(1, buffer, sizeof buffer));
    });
    std::printf("READBYTE with nothing waiting: %.1f us\n", empty * 1000 / kEmptyReads);
    std::printf("1 MB through READBYTE:         %.0f ms\n", byByte);
    std::printf("1 MB through RS232_READ:       %.0f ms\n", inChunks);
    CLOSECOM(1);
}
