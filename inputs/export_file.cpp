// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_file.h"

#include <cstdint>
#include <random>

namespace inputs::export_file {

// Adds a dot, eight hex digits and .tmp to the path, the digits being the low 32 bits of a
// generator seeded once for all calls.
std::string temporaryNameBeside(const std::string& path) {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = path + ".";
    std::uint64_t bits = generator();
    for (int i = 0; i < 8; ++i, bits >>= 4) name += kDigits[bits & 15];
    return name + ".tmp";
}

}  // namespace inputs::export_file
