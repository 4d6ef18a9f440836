// SPDX-License-Identifier: GPL-3.0-or-later
// picaxe-sim: the device end of the line, for trying cd4021-reader without hardware.
#include <csignal>
#include <cstdio>
#include <exception>

#include "device_side.h"
#include "options.h"
#include "value_source.h"

namespace {

sim::StopFlag stopping = 0;

extern "C" void onStopSignal(int) { stopping = 1; }

void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);  // no SA_RESTART: a signal ends the sleep at once
    sigaction(SIGTERM, &action, nullptr);
}

// Sends value after value while a program has the line open, and pauses while none has.
void run(const sim::Options& options, sim::ValueSource& values, sim::DeviceSide& line) {
    constexpr long long kLookAgain = 10'000'000;  // ns between two looks for a reader
    const long long interval = options.intervalMs * 1'000'000LL;
    for (long sent = 0; !stopping && (!options.count || sent < *options.count);) {
        if (!line.readerPresent()) {
            sim::sleepUntil(sim::later(sim::now(), kLookAgain), stopping);
            continue;
        }
        if (!line.send(values.next(), stopping)) return;
        ++sent;
        if (interval > 0) sim::sleepUntil(sim::later(sim::now(), interval), stopping);
    }
    // Closing the line would throw away what the reader has not taken in yet; a reader polls
    // at least every 100 ms, so a second lets the last value arrive, as on a real line.
    constexpr long long kLinger = 1'000'000'000;
    if (!stopping) sim::sleepUntil(sim::later(sim::now(), kLinger), stopping);
}

}  // namespace

int main(int argc, char* argv[]) {
    const sim::ParsedCommandLine command = sim::parseCommandLine(argc, argv);
    if (!command.options) {
        std::fputs(command.message.c_str(), command.exitCode == 0 ? stdout : stderr);
        return command.exitCode;
    }
    try {
        stopOnSignals();
        sim::ValueSource values(*command.options);
        sim::DeviceSide line(command.options->baud, command.options->link);
        std::printf("%s\n", line.path().c_str());
        std::fflush(stdout);
        run(*command.options, values, line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picaxe-sim: nelze spustit / cannot start: %s\n", e.what());
        return 1;
    }
    return 0;
}
