// SPDX-License-Identifier: GPL-3.0-or-later
// Which Windows COM port each of the seven port numbers stands for. The program's numbers run
// from 1 to 7 only, while Windows may give an adapter any COM number: so number n is Windows'
// own COMn when that is present, and the other ports take the numbers left free, those with a
// cable behind them first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rs232 {

// 12 for "COM12" (in any case), 0 for a name that is not of that form.
unsigned comNumberOf(const std::string& name);

// In which turn a port takes a free number.
enum class PortRank {
    Cable,   // a USB adapter or the PC's own port
    Pci,     // another PCI serial port, such as Intel AMT's Serial-over-LAN console
    Virtual  // a Bluetooth port, a virtual one, or one Windows tells nothing of
};

// What a port is by the device instance id Windows gives its device
// ("FTDIBUS\VID_0403+PID_6001+A1B2C3\0000", "BTHENUM\{00001101-...}_LOCALMFG&0002\7&...",
// "ACPI\PNP0501\1"; empty when there is none): one of the RS232_KIND_* of rs232.h, and its rank.
struct PortClass {
    int kind;
    PortRank rank;
};
PortClass classOfDevice(const std::string& instanceId);

struct ListedPort {
    unsigned com = 0;  // 12 for COM12
    PortRank rank = PortRank::Virtual;
};

// The Windows COM number that port `number` stands for among the `present` ones (any order),
// 0 when none. Ports are taken by rank, and within a rank by COM number:
// 1. number n (1 to 7) is COMn when COMn is present;
// 2. number 1, when still free, is the first port of the best rank there is, one above COM7
//    when that rank has one: a single adapter is always 1, and a cable comes before a
//    Bluetooth port whatever their COM numbers;
// 3. the other ports above COM7 take the numbers left free, lowest first.
unsigned comNumberFor(std::int16_t number, std::vector<ListedPort> present);

}  // namespace rs232
