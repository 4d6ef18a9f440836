// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' model when the text's store is full (Linux: the address space limited).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "inputs_oracle.h"
#include "inputs_streams.h"
#include "received_hold.h"
#include "temp_dir.h"

namespace {

std::size_t vmSize() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) << 10;
    return 0;
}

// The text's store made with few addresses, as under `ulimit -v`: appends fill it, the last
// one only in part, and the model holds what the text holds; a clear makes room again.
TEST(InputsModelWhenFull, TheModelHoldsWhatTheTextHolds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address space is the sanitizer's";
#endif
    rlimit unlimited{};
    getrlimit(RLIMIT_AS, &unlimited);
    const rlimit limited{vmSize() + (552u << 20), unlimited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    TempDir dir;
    std::mt19937_64 random{29};
    std::optional<hold::ReceivedHold> made;
    made.emplace((dir.path() / "cache").string());
    setrlimit(RLIMIT_AS, &unlimited);
    hold::ReceivedHold& hold = *made;
    for (int round = 0; round < 2; ++round) {
        const std::string text = streams::mixed(random, 200'000);
        std::size_t at = 0;
        while (hold.full().reserved == 0) {
            const std::string_view piece = std::string_view(text).substr(at % text.size(), 60'000);
            at += hold.append(piece);
        }
        EXPECT_GE(hold.lines().size(), 16u << 20);
        const std::vector<inputs::Sample> samples = oracle::samplesOf(hold.lines());
        EXPECT_EQ(oracle::check(hold.inputs(), samples, random, 60), "");
        hold.clear();
        EXPECT_EQ(hold.inputs().sampleCount(), 0u);
    }
}

}  // namespace
