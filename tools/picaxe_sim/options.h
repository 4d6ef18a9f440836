// SPDX-License-Identifier: GPL-3.0-or-later
// picaxe-sim's command line.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace sim {

enum class Pattern { Walk, Counter, Random };

struct Options {
    long baud = 1200;       // paces the bytes: baud / 10 bytes per second, as 8N1 sends them
    long intervalMs = 500;  // between two values
    std::variant<Pattern, int, std::string> source = Pattern::Walk;  // pattern, --value, --replay
    std::optional<long> count;  // values to send before ending; none: until stopped
    std::string link;           // a symlink to the device side, kept while running
};

struct ParsedCommandLine {
    std::optional<Options> options;  // empty when the program should end now
    int exitCode = 0;
    std::string message;  // the help text or what was wrong, for the user
};

ParsedCommandLine parseCommandLine(int argc, char* argv[]);

}  // namespace sim
