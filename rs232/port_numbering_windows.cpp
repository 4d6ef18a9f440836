// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_numbering_windows.h"

#include <algorithm>
#include <charconv>

namespace rs232 {

namespace {
constexpr unsigned kLastOwnNumber = 7;
}  // namespace

unsigned comNumberOf(const std::string& name) {
    if (name.size() < 4 || (name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' ||
        (name[2] | 0x20) != 'm' || name[3] < '1' || name[3] > '9')
        return 0;
    unsigned number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + 3, end, number);
    return error == std::errc{} && stop == end ? number : 0;
}

unsigned comNumberFor(std::int16_t number, std::vector<unsigned> present) {
    if (number < 1 || static_cast<unsigned>(number) > kLastOwnNumber) return 0;
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    std::erase(present, 0u);
    const auto isPresent = [&](unsigned com) {
        return std::binary_search(present.begin(), present.end(), com);
    };
    const auto wanted = static_cast<unsigned>(number);
    if (isPresent(wanted)) return wanted;
    // The free numbers below `wanted`: as many high ports come before the one it gets.
    unsigned freeBefore = 0;
    for (unsigned n = 1; n < wanted; ++n)
        if (!isPresent(n)) ++freeBefore;
    const auto high = std::upper_bound(present.begin(), present.end(), kLastOwnNumber);
    if (static_cast<std::size_t>(present.end() - high) > freeBefore) return high[freeBefore];
    return wanted == 1 && !present.empty() ? present.front() : 0;
}

}  // namespace rs232
