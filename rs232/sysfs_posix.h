// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sysfs, where the kernel tells what is behind each device node.
#pragma once

#include <filesystem>
#include <string>

namespace rs232 {

// The first line of a sysfs attribute, empty when it is not there.
std::string attribute(const std::filesystem::path& file);

// Where tty `ttyName`'s device is in sysfs, and the USB device it belongs to (the nearest folder
// from it upwards with a vendor id, empty when it is not on USB). Both empty when the tty has no
// device folder, as a pseudo-terminal has none.
struct TtyDevice {
    std::filesystem::path device, usb;
};
TtyDevice ttyDevice(const std::string& sysfs, const std::string& ttyName);

}  // namespace rs232
