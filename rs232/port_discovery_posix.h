// SPDX-License-Identifier: GPL-3.0-or-later
// Which device each COM number stands for when RS232_COM<n> does not say: the machine's serial
// ports in a stable order, as the kernel lists them in sysfs.
#pragma once

#include <string>
#include <vector>

namespace rs232 {

struct SerialPort {
    std::string device;  // /dev/ttyS0, /dev/ttyUSB0 ...
    // What stays the same when the device is plugged in again: the socket it is plugged into
    // (its sysfs path), or for a PC's own port its name.
    std::string stableName;
};

// First the ttyS ports that have a UART behind them (the kernel's type is not 0, "unknown"), in
// number order; then USB and ACM adapters in the order of the sockets they are plugged into,
// the order of /dev/serial/by-path; then the ttyS ports of a management console (an Intel PCI
// serial controller: AMT's Serial-over-LAN, with no cable), in number order. `sysfs` and `dev`
// are where sysfs and the device nodes are.
std::vector<SerialPort> serialPorts(const std::string& sysfs = "/sys",
                                    const std::string& dev = "/dev");

// What the device node `device` is, as sysfs tells: one of the RS232_KIND_* of rs232.h, and for
// a USB adapter what it says of itself, its product and maker ("FT232R USB UART (FTDI)"; either
// alone when it gives only one, empty when neither).
struct AdapterDescription {
    int kind = 0;
    std::string name;
};
AdapterDescription identify(const std::string& device, const std::string& sysfs = "/sys");

}  // namespace rs232
