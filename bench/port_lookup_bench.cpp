// SPDX-License-Identifier: GPL-3.0-or-later
// What a tooltip costs to work out: a port's kind from sysfs, and the search for another
// program that holds it, which reads every lock file and our user's processes' descriptors.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <unistd.h>

#include "rs232.h"

namespace {

// COM1 is a pseudo-terminal that nobody else has open: the search goes through everything.
struct NobodyHolds {
    int controller = -1;
    NobodyHolds() {
        int device = -1;
        char name[256];
        if (openpty(&controller, &device, name, nullptr, nullptr) != 0) std::abort();
        close(device);
        setenv("RS232_COM1", name, 1);
    }
    ~NobodyHolds() { close(controller); }
};

void HolderSearch(benchmark::State& state) {
    const NobodyHolds port;
    char program[64];
    for (auto _ : state) benchmark::DoNotOptimize(RS232_HOLDER(1, program, sizeof program));
}
BENCHMARK(HolderSearch)->Unit(benchmark::kMillisecond);

void AdapterKind(benchmark::State& state) {
    const NobodyHolds port;
    char name[256];
    for (auto _ : state) benchmark::DoNotOptimize(RS232_ADAPTER(1, name, sizeof name));
}
BENCHMARK(AdapterKind)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
