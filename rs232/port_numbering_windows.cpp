// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_numbering_windows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

#include "rs232.h"

namespace rs232 {

namespace {

constexpr unsigned kLastOwnNumber = 7;

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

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

// The enumerator is the id's first part. The drivers of USB adapters either sit on the USB one
// or have a bus of their own whose ids name the USB vendor (FTDI's FTDIBUS\VID_0403+...).
PortClass classOfDevice(const std::string& instanceId) {
    const std::string id = upper(instanceId);
    const std::string enumerator = id.substr(0, id.find('\\'));
    if (enumerator == "USB" || enumerator == "FTDIBUS" || id.find("VID_") != std::string::npos)
        return {RS232_KIND_USB, PortRank::Cable};
    if (id.starts_with("ACPI\\PNP0500\\") || id.starts_with("ACPI\\PNP0501\\"))
        return {RS232_KIND_BUILT_IN, PortRank::Cable};
    if (enumerator == "PCI")
        return {id.starts_with("PCI\\VEN_8086&") ? RS232_KIND_MANAGEMENT : RS232_KIND_BUILT_IN,
                PortRank::Pci};
    if (enumerator == "BTHENUM") return {RS232_KIND_BLUETOOTH, PortRank::Virtual};
    return {RS232_KIND_OTHER, PortRank::Virtual};
}

unsigned comNumberFor(std::int16_t number, std::vector<ListedPort> present) {
    if (number < 1 || static_cast<unsigned>(number) > kLastOwnNumber) return 0;
    std::erase_if(present, [](const ListedPort& port) { return port.com == 0; });
    // In the order in which ports take free numbers; a port listed twice, once.
    std::sort(present.begin(), present.end(), [](const ListedPort& a, const ListedPort& b) {
        return std::tie(a.rank, a.com) < std::tie(b.rank, b.com);
    });
    std::vector<unsigned> seen;
    std::erase_if(present, [&](const ListedPort& port) {
        if (std::ranges::find(seen, port.com) != seen.end()) return true;
        seen.push_back(port.com);
        return false;
    });
    const auto isPresent = [&](unsigned com) { return std::ranges::find(seen, com) != seen.end(); };
    const auto wanted = static_cast<unsigned>(number);
    if (isPresent(wanted)) return wanted;
    std::vector<unsigned> high;  // the ports above COM7, which have no number of their own
    for (const ListedPort& port : present)
        if (port.com > kLastOwnNumber) high.push_back(port.com);
    // Number 1, when free: the first port of the best rank, one without a number of its own
    // where that rank has one.
    unsigned one = 0;
    if (!isPresent(1) && !present.empty()) {
        const auto first = std::ranges::find_if(present, [&](const ListedPort& port) {
            return port.com > kLastOwnNumber && port.rank == present.front().rank;
        });
        one = first != present.end() ? first->com : present.front().com;
        std::erase(high, one);
    }
    if (wanted == 1) return one;
    // The free numbers from 2 to below `wanted`: as many high ports come before the one it gets.
    std::size_t freeBefore = 0;
    for (unsigned n = 2; n < wanted; ++n)
        if (!isPresent(n)) ++freeBefore;
    return freeBefore < high.size() ? high[freeBefore] : 0;
}

}  // namespace rs232
