// SPDX-License-Identifier: GPL-3.0-or-later
// What tells one device from another that later appears under the same name: a freed
// pseudo-terminal number or /dev/ttyUSB0 is soon given to something else.
#pragma once

#include <string>

namespace rs232 {

struct DeviceIdentity {
    bool pseudoTerminal = false;
    // A USB adapter: "usb VID:PID serial S interface I port P", its socket instead of the
    // serial number where it has none (as /dev/serial/by-id and by-path name it). Any other
    // port: its device's own path. A pseudo-terminal: the inode and change time of the symlink
    // it was reached through, empty when it was named directly.
    std::string name;
};

// The identity of the device that `name` (a path, perhaps a symlink) stands for now; `sysfs`
// is where sysfs is.
DeviceIdentity identityOf(const std::string& name, const std::string& sysfs = "/sys");

// Whether the device now behind a port's name is the one it had. A pseudo-terminal dies with
// its other side and its number goes to whichever program asks next, so one is never taken
// for the old one; only a symlink made anew since (a program that made its link opens a new
// terminal in its place) stands for the old one.
bool sameDevice(const DeviceIdentity& had, const DeviceIdentity& now);

// True for a pseudo-terminal named directly: once gone, nothing is ever the same device.
bool endsForGood(const DeviceIdentity& identity);

}  // namespace rs232
