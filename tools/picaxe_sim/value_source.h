// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated PICAXE sends next.
#pragma once

#include <random>
#include <string>

#include "options.h"

namespace sim {

class ValueSource {
public:
    // Throws std::runtime_error when a replay file can't be read.
    explicit ValueSource(const Options& options);

    // The bytes of the next value: its decimal digits and CR LF, or one pass of the replay file.
    std::string next();

private:
    std::variant<Pattern, int, std::string> source_;
    std::string replay_;
    unsigned step_ = 0;
    std::mt19937 random_{std::random_device{}()};
};

// Eight switches changing one at a time: step k reads as the Gray code of k.
int walkValue(unsigned step);

}  // namespace sim
