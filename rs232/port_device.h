// SPDX-License-Identifier: GPL-3.0-or-later
// The device that a port number stands for, as each platform finds it (device_posix.cpp,
// device_windows.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace rs232 {

struct PortDevice {
    std::string name;         // how it is opened: a path, "COM12"; empty when there is none
    std::string stableName;   // how the same device is found again after an unplug
    std::string description;  // what RS232_DEVICE tells of it
};

// RS232_COM<n> when set and not empty, otherwise the platform's pick among the ports there are
// now (as rs232.h tells).
PortDevice portDevice(std::int16_t port);

}  // namespace rs232
