/*
 * Gives a port's device a name that can be compared after it goes away and comes back. identityOf
 * names a pseudo-terminal by the stamp of the symlink leading to it, a USB port by what sysfs
 * tells of its adapter, and others by their resolved path. sameDevice compares two such
 * identities, and endsForGood tells when no later one can match.
 */
#include "device_identity.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "device.h"

namespace rs232 {

namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute, empty when it is not there.
std::string attribute(const fs::path& file) {
    std::string value;
    std::getline(std::ifstream(file), value);
    return value;
}

// The USB identity of the tty `ttyName`, empty when no USB device is behind it.
std::string usbIdentity(const std::string& ttyName, const std::string& sysfs) {
    std::error_code error;
    const fs::path start = fs::canonical(fs::path(sysfs) / "class/tty" / ttyName / "device", error);
    if (error) return {};
    std::string interface, port = attribute(start / "port_number");
    // Climbs from the tty's directory towards the root: the nearest interface number is kept, and
    // the first directory with a vendor ends the walk. Without a serial number that directory's
    // name, such as 1-2, stands in, so the identity then changes with the socket.
    for (fs::path at = start; at.has_relative_path() && at.filename() != "devices";
         at = at.parent_path()) {
        if (interface.empty()) interface = attribute(at / "bInterfaceNumber");
        const std::string vendor = attribute(at / "idVendor");
        if (vendor.empty()) continue;
        const std::string serial = attribute(at / "serial");
        return "usb " + vendor + ":" + attribute(at / "idProduct") +
               (serial.empty() ? " socket " + at.filename().string() : " serial " + serial) +
               " interface " + interface + " port " + (port.empty() ? "0" : port);
    }
    return {};
}

// The inode and change time of the symlink `name`; empty when it is not one.
std::string linkStamp(const std::string& name) {
    struct stat st {};
    // lstat reads the link itself; a link made again gets a new change time even when its inode
    // number is reused.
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
    // A pseudo-terminal counts as back once its link was made anew; an unchanged stamp is still
    // the old link.
    return had.pseudoTerminal ? now.name != had.name : now.name == had.name;
}

bool endsForGood(const DeviceIdentity& identity) {
    return identity.pseudoTerminal && identity.name.empty();
}

}  // namespace rs232
