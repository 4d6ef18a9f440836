// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_source.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sim {

namespace {

// Digits without leading zeros: 7 becomes "7" CR LF, three bytes, and 255 takes five.
std::string reading(int value) { return std::to_string(value) + "\r\n"; }

std::string fileBytes(const std::string& path) {
    // Binary, so that no line break is translated on the way.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Neighbouring steps differ in one bit: 5 gives 5 ^ 2 = 7 and 6 gives 6 ^ 3 = 5. The wrap keeps to
// this too, as 255 gives 128 and 256 gives 0.
int walkValue(unsigned step) {
    const unsigned k = step % 256;
    return static_cast<int>(k ^ (k >> 1));
}

ValueSource::ValueSource(const Options& options) : source_(options.source) {
    // Read once, so later changes to the file don't show.
    if (const auto* path = std::get_if<std::string>(&source_)) replay_ = fileBytes(*path);
}

std::string ValueSource::next() {
    const unsigned step = step_++;
    if (std::holds_alternative<std::string>(source_)) return replay_;
    if (const int* fixed = std::get_if<int>(&source_)) return reading(*fixed);
    switch (std::get<Pattern>(source_)) {
        case Pattern::Walk: return reading(walkValue(step));
        case Pattern::Counter: return reading(static_cast<int>(step % 256));
        case Pattern::Random: return reading(std::uniform_int_distribution<int>(0, 255)(random_));
    }
    return {};
}

}  // namespace sim
