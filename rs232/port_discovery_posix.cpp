// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_discovery_posix.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "rs232.h"
#include "sysfs_posix.h"

namespace rs232 {

namespace {

namespace fs = std::filesystem;

// The number after the prefix of a tty name ("ttyS12" gives 12), or -1.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
    int number = -1;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, number);
    return error == std::errc{} && stop == end ? number : -1;
}

bool hasUart(const fs::path& tty) {
    int type = 0;
    std::ifstream(tty / "type") >> type;
    return type != 0;
}

// Intel's PCI serial controllers are the Serial-over-LAN ports of its management engine (AMT),
// which a school's laptops often have: a console for a remote administrator, no cable.
constexpr std::string_view kIntelVendor = "0x8086";
constexpr std::string_view kSerialControllerClass = "0x0700";  // then the interface, 0x070002

bool isManagementConsole(const fs::path& tty) {
    const fs::path device = tty / "device";
    return attribute(device / "vendor") == kIntelVendor &&
           attribute(device / "class").starts_with(kSerialControllerClass);
}

// The socket an adapter is plugged into: its device's sysfs path, less the usb-serial port's
// own folder (named after the tty, which may differ after a replug).
std::string socketOf(const fs::path& tty) {
    std::error_code error;
    fs::path device = fs::canonical(tty / "device", error);
    if (error) return {};
    if (device.filename().string().starts_with("tty")) device = device.parent_path();
    return device.string();
}

std::string productAndMaker(const fs::path& usbDevice) {
    const std::string product = attribute(usbDevice / "product");
    const std::string maker = attribute(usbDevice / "manufacturer");
    if (product.empty() || maker.empty()) return product + maker;
    return product + " (" + maker + ")";
}

// What a ttyS is: nothing without a UART behind it, else the PC's own port or a management
// console.
int kindOfTtyS(const fs::path& tty) {
    if (!hasUart(tty)) return RS232_KIND_NONE;
    return isManagementConsole(tty) ? RS232_KIND_MANAGEMENT : RS232_KIND_BUILT_IN;
}

}  // namespace

AdapterDescription identify(const std::string& device, const std::string& sysfs) {
    if (device.empty()) return {RS232_KIND_NONE, {}};
    std::error_code error;
    const fs::path node = fs::canonical(device, error);  // /dev/serial/by-id/... is a link
    if (error) return {RS232_KIND_ABSENT, {}};
    // A pseudo-terminal, or a node that is no tty at all, has no folder here.
    const fs::path tty = fs::path(sysfs) / "class/tty" / node.filename();
    if (const fs::path usb = ttyDevice(sysfs, node.filename().string()).usb; !usb.empty())
        return {RS232_KIND_USB, productAndMaker(usb)};
    if (numberAfter(node.filename().string(), "ttyS") >= 0)
        if (const int kind = kindOfTtyS(tty); kind != RS232_KIND_NONE) return {kind, {}};
    if (numberAfter(node.filename().string(), "rfcomm") >= 0) return {RS232_KIND_BLUETOOTH, {}};
    return {RS232_KIND_OTHER, {}};
}

std::vector<SerialPort> serialPorts(const std::string& sysfs, const std::string& dev) {
    std::vector<std::pair<int, SerialPort>> uarts, consoles;
    std::vector<SerialPort> adapters;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sysfs + "/class/tty", error)) {
        const std::string name = entry.path().filename().string();
        const std::string device = dev + "/" + name;
        if (const int number = numberAfter(name, "ttyS"); number >= 0) {
            if (const int kind = kindOfTtyS(entry.path()); kind != RS232_KIND_NONE)
                (kind == RS232_KIND_MANAGEMENT ? consoles : uarts)
                    .push_back({number, {device, device}});
        } else if (numberAfter(name, "ttyUSB") >= 0 || numberAfter(name, "ttyACM") >= 0) {
            if (std::string socket = socketOf(entry.path()); !socket.empty())
                adapters.push_back({device, socket});
        }
    }
    const auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(uarts.begin(), uarts.end(), byNumber);
    std::sort(consoles.begin(), consoles.end(), byNumber);
    std::sort(adapters.begin(), adapters.end(),
              [](const SerialPort& a, const SerialPort& b) { return a.stableName < b.stableName; });
    std::vector<SerialPort> ports;
    for (auto& [number, port] : uarts) ports.push_back(std::move(port));
    for (SerialPort& port : adapters) ports.push_back(std::move(port));
    for (auto& [number, port] : consoles) ports.push_back(std::move(port));
    return ports;
}

}  // namespace rs232
