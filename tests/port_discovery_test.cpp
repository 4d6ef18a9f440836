// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which COM numbers are given out, on a sysfs tree laid out as a PC's with ports
// nobody has, several adapters and a port that has no UART: more than one machine here has.
#include "port_discovery_posix.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "rs232.h"

namespace {

namespace fs = std::filesystem;

struct FakeSysfs {
    // A folder of its own: CTest runs each case in a process of its own, side by side.
    fs::path root = fs::path(testing::TempDir()) / ("fake_sysfs-" + std::to_string(getpid()));
    FakeSysfs() {
        fs::remove_all(root);
        fs::create_directories(root / "class/tty");
    }
    ~FakeSysfs() { fs::remove_all(root); }
    void uart(const std::string& name, int type) {
        fs::create_directories(root / "class/tty" / name);
        std::ofstream(root / "class/tty" / name / "type") << type << "\n";
    }
    // An adapter in the USB socket `socket`; a usb-serial port has a folder of its own.
    void adapter(const std::string& name, const std::string& socket) {
        const fs::path device =
            root / "devices/pci0000:00" / socket / (name.starts_with("ttyUSB") ? name : "");
        fs::create_directories(device);
        fs::create_directories(root / "class/tty" / name);
        fs::create_directory_symlink(device, root / "class/tty" / name / "device");
    }
    // A UART on the PCI device `slot`, of `vendor` and `pciClass` as sysfs writes them.
    void pciUart(const std::string& name, const std::string& slot, const char* vendor,
                 const char* pciClass) {
        uart(name, 4);
        const fs::path device = root / "devices/pci0000:00" / slot;
        fs::create_directories(device);
        std::ofstream(device / "vendor") << vendor << "\n";
        std::ofstream(device / "class") << pciClass << "\n";
        fs::create_directory_symlink(device, root / "class/tty" / name / "device");
    }
    // What the USB device `usbDevice` (a folder above an adapter's interface) says of itself.
    void usbStrings(const std::string& usbDevice, const char* product, const char* maker) {
        const fs::path folder = root / "devices/pci0000:00" / usbDevice;
        std::ofstream(folder / "idVendor") << "0403\n";
        if (product != nullptr) std::ofstream(folder / "product") << product << "\n";
        if (maker != nullptr) std::ofstream(folder / "manufacturer") << maker << "\n";
    }
    // The device node, as a plain file standing for it.
    std::string node(const std::string& name) {
        fs::create_directories(root / "dev");
        std::ofstream(root / "dev" / name);
        return (root / "dev" / name).string();
    }
};

TEST(PortDiscovery, RealUartsByNumberThenAdaptersBySocket) {
    FakeSysfs sysfs;
    sysfs.uart("ttyS0", 4);   // a 16550A
    sysfs.uart("ttyS1", 0);   // a node with no UART behind it
    sysfs.uart("ttyS10", 4);  // after ttyS2, though it sorts before it by name
    sysfs.uart("ttyS2", 4);
    sysfs.adapter("ttyUSB1", "usb1/1-1/1-1:1.0");  // the first socket, though named second
    sysfs.adapter("ttyACM0", "usb1/1-2/1-2:1.0");
    sysfs.adapter("ttyUSB0", "usb2/2-1/2-1:1.0");
    fs::create_directories(sysfs.root / "class/tty/tty1");  // not a serial port
    // Intel AMT's Serial-over-LAN port, a UART to the kernel, before the others by number; and
    // a PCI card of another maker, the PC's own port with a cable.
    sysfs.pciUart("ttyS4", "0000:00:16.3", "0x8086", "0x070002");
    sysfs.pciUart("ttyS5", "0000:03:00.0", "0x9710", "0x070002");

    const auto ports = rs232::serialPorts(sysfs.root.string(), "/dev");
    std::vector<std::string> devices;
    for (const auto& port : ports) devices.push_back(port.device);
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS5",
                                                 "/dev/ttyS10", "/dev/ttyUSB1", "/dev/ttyACM0",
                                                 "/dev/ttyUSB0", "/dev/ttyS4"}));
    // An adapter is known by its socket, not by its tty's name, which a replug may change.
    EXPECT_EQ(ports[4].stableName, (sysfs.root / "devices/pci0000:00/usb1/1-1/1-1:1.0").string());
    EXPECT_EQ(ports[0].stableName, "/dev/ttyS0");
}

// What a tooltip can call a port: USB adapters by what they say of themselves, found above
// the tty's device link, whose depth differs between usb-serial and ACM.
TEST(PortDiscovery, IdentifiesAdaptersAndThePcsOwnPorts) {
    FakeSysfs sysfs;
    sysfs.uart("ttyS0", 4);
    fs::create_directories(sysfs.root / "devices/pnp0/00:05");  // where a PC's port sits
    fs::create_directory_symlink(sysfs.root / "devices/pnp0/00:05",
                                 sysfs.root / "class/tty/ttyS0/device");
    sysfs.uart("ttyS1", 0);
    sysfs.pciUart("ttyS4", "0000:00:16.3", "0x8086", "0x070002");
    fs::create_directories(sysfs.root / "class/tty/rfcomm0");  // bound by rfcomm, no device
    sysfs.adapter("ttyUSB0", "usb1/1-1/1-1:1.0");
    sysfs.usbStrings("usb1/1-1", "FT232R USB UART", "FTDI");
    sysfs.adapter("ttyACM0", "usb1/1-2/1-2:1.0");
    sysfs.usbStrings("usb1/1-2", "PICAXE USB", nullptr);
    sysfs.adapter("ttyUSB1", "usb2/2-1/2-1:1.0");
    sysfs.usbStrings("usb2/2-1", nullptr, nullptr);
    fs::create_directories(sysfs.root / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0", sysfs.root / "dev/serial/by-id/usb-FTDI_FT232R-if00");

    const struct {
        std::string device;
        int kind;
        const char* name;
    } rows[] = {
        {sysfs.node("ttyUSB0"), RS232_KIND_USB, "FT232R USB UART (FTDI)"},
        {(sysfs.root / "dev/serial/by-id/usb-FTDI_FT232R-if00").string(), RS232_KIND_USB,
         "FT232R USB UART (FTDI)"},
        {sysfs.node("ttyACM0"), RS232_KIND_USB, "PICAXE USB"},
        {sysfs.node("ttyUSB1"), RS232_KIND_USB, ""},
        {sysfs.node("ttyS0"), RS232_KIND_BUILT_IN, ""},
        {sysfs.node("ttyS1"), RS232_KIND_OTHER, ""},  // no UART behind it
        {sysfs.node("ttyS4"), RS232_KIND_MANAGEMENT, ""},
        {sysfs.node("rfcomm0"), RS232_KIND_BLUETOOTH, ""},
        {sysfs.node("pts7"), RS232_KIND_OTHER, ""},  // not in sysfs
        {(sysfs.root / "dev/ttyUSB9").string(), RS232_KIND_ABSENT, ""},
        {"", RS232_KIND_NONE, ""},
    };
    for (const auto& row : rows) {
        const rs232::AdapterDescription identity = rs232::identify(row.device, sysfs.root.string());
        EXPECT_EQ(identity.kind, row.kind) << row.device;
        EXPECT_EQ(identity.name, row.name) << row.device;
    }
}

TEST(PortDiscovery, NoSysfsMeansNoPorts) {
    EXPECT_TRUE(rs232::serialPorts("/nonexistent", "/dev").empty());
}

}  // namespace
