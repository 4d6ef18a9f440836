// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysfs_posix.h"

#include <fstream>

namespace rs232 {

namespace fs = std::filesystem;

std::string attribute(const fs::path& file) {
    std::string line;
    std::getline(std::ifstream(file), line);
    return line;
}

TtyDevice ttyDevice(const std::string& sysfs, const std::string& ttyName) {
    std::error_code error;
    // canonical resolves the symlinks, so that the climb below goes through the real device
    // folders, not through class/tty.
    const fs::path device =
        fs::canonical(fs::path(sysfs) / "class/tty" / ttyName / "device", error);
    if (error) return {};
    const fs::path devices = fs::canonical(fs::path(sysfs) / "devices", error);
    // The device is known by now; only the search for its USB device is given up.
    if (error) return {device, {}};
    for (fs::path at = device;
         at.string().starts_with(devices.string()) && at != devices && at != at.parent_path();
         at = at.parent_path()) {
        // A USB interface folder has no idVendor; the device folder above it has.
        if (fs::exists(at / "idVendor")) return {device, at};
    }
    return {device, {}};
}

}  // namespace rs232
