// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_identity_posix.h"

#include <filesystem>
#include <sys/stat.h>

#include "device_posix.h"
#include "sysfs_posix.h"

namespace rs232 {

namespace {

namespace fs = std::filesystem;

// The USB identity of the tty `ttyName`, empty when no USB device is behind it.
std::string usbIdentity(const std::string& ttyName, const std::string& sysfs) {
    const auto [start, usb] = ttyDevice(sysfs, ttyName);
    if (usb.empty()) return {};
    // The interface is a folder between the tty's and the USB device's.
    std::string interface;
    for (fs::path at = start; interface.empty() && at != usb; at = at.parent_path())
        interface = attribute(at / "bInterfaceNumber");
    const std::string port = attribute(start / "port_number");
    const std::string serial = attribute(usb / "serial");
    return "usb " + attribute(usb / "idVendor") + ":" + attribute(usb / "idProduct") +
           (serial.empty() ? " socket " + usb.filename().string() : " serial " + serial) +
           " interface " + interface + " port " + (port.empty() ? "0" : port);
}

// The inode and change time of the symlink `name`; empty when it is not one.
std::string linkStamp(const std::string& name) {
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    return "link " + std::to_string(st.st_ino) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

}  // namespace

DeviceIdentity identityOf(const std::string& name, const std::string& sysfs) {
    struct stat st {};
    if (stat(name.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && isPseudoTerminalNumber(st.st_rdev))
        return {true, linkStamp(name)};
    std::error_code error;
    const fs::path device = fs::canonical(name, error);
    if (error) return {};
    const std::string usb = usbIdentity(device.filename().string(), sysfs);
    return {false, usb.empty() ? device.string() : usb};
}

bool sameDevice(const DeviceIdentity& had, const DeviceIdentity& now) {
    if (had.name.empty() || now.name.empty() || had.pseudoTerminal != now.pseudoTerminal)
        return false;
    return had.pseudoTerminal ? now.name != had.name : now.name == had.name;
}

bool endsForGood(const DeviceIdentity& identity) {
    return identity.pseudoTerminal && identity.name.empty();
}

}  // namespace rs232
