// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a replugged adapter from another one that took its tty name, on a sysfs tree laid
// out as the kernel's, with the tty's name in a folder of its own standing for /dev.
#include "device_identity_posix.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds a throwaway sysfs tree and device folder from a short description of an adapter, then
// asks rs232::identityOf and rs232::sameDevice about it. Each table case builds two machines one
// after the other in the same folder, keeps the identity read from each, and compares the verdict
// with the expected one. The two tests after the table read a single machine under several names:
// a by-id link, a port with no USB entry, and a port that isn't there.
struct Adapter {
    std::string vendor, product, serial;  // serial empty: the chip has none
    std::string socket;                   // the USB device's folder, "1-1" or "1-2.3"
    std::string interface = "00";
    std::string port = "0";
};

// A sysfs tree with one adapter behind ttyUSB0, and its node under `dev`.
struct Machine {
    // Must stay the first member, since sysfs and dev are built from it in declaration order. Two
    // machines alive at once in one process would share this folder, and the second constructor
    // would wipe the first one's tree.
    fs::path root =  // one for each test process, which ctest runs side by side
        fs::path(testing::TempDir()) / ("identity_machine_" + std::to_string(getpid()));
    fs::path sysfs = root / "sys", dev = root / "dev";

    explicit Machine(const Adapter& a) {
        // Clears what a killed run with the same process id may have left; otherwise an old serial
        // file could survive into a case that has none.
        fs::remove_all(root);
        const fs::path usb = sysfs / "devices/pci0000:00/0000:00:14.0/usb1" / a.socket;
        // Dropping the first digit turns the two-digit interface number into the folder's form:
        // socket "1-1" with interface "01" gives "1-1:1.1/ttyUSB0". An empty interface would throw
        // here.
        const fs::path port = usb / (a.socket + ":1." + a.interface.substr(1)) / "ttyUSB0";
        fs::create_directories(port);
        std::ofstream(usb / "idVendor") << a.vendor << "\n";
        std::ofstream(usb / "idProduct") << a.product << "\n";
        // A chip without a serial number gets no file at all, not an empty one.
        if (!a.serial.empty()) std::ofstream(usb / "serial") << a.serial << "\n";
        std::ofstream(port.parent_path() / "bInterfaceNumber") << a.interface << "\n";
        std::ofstream(port / "port_number") << a.port << "\n";
        fs::create_directories(sysfs / "class/tty/ttyUSB0");
        // The link leads from the tty's name to the port's folder, whose parents hold the
        // interface number and the vendor, product and serial files.
        fs::create_directory_symlink(port, sysfs / "class/tty/ttyUSB0/device");
        fs::create_directories(dev / "serial/by-id");
        // The unnamed stream creates an empty plain file and closes it at once, so the by-id link
        // has something to resolve to.
        std::ofstream(dev / "ttyUSB0");
        fs::create_symlink(dev / "ttyUSB0", dev / "serial/by-id/usb-adapter-if00-port0");
    }
    ~Machine() { fs::remove_all(root); }
    rs232::DeviceIdentity identity(const std::string& name = "ttyUSB0") const {
        return rs232::identityOf((dev / name).string(), sysfs.string());
    }
};

struct ReplugCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case's name in failures instead of
    // the raw bytes of the struct.
    friend void PrintTo(const ReplugCase& c, std::ostream* os) { *os << c.name; }
    Adapter before, after;
    bool same;
};

class Replug : public testing::TestWithParam<ReplugCase> {};

TEST_P(Replug, ResumesOnlyOnTheSameAdapter) {
    const ReplugCase& c = GetParam();
    // The unnamed machine dies at the end of this statement, so the first tree is gone before the
    // next one is built in its place; the identity is returned by value and outlives it.
    const rs232::DeviceIdentity had = Machine(c.before).identity();
    const rs232::DeviceIdentity now = Machine(c.after).identity();
    EXPECT_FALSE(had.pseudoTerminal);
    EXPECT_EQ(rs232::sameDevice(had, now), c.same) << had.name << " / " << now.name;
}

const Adapter kFtdi{"0403", "6001", "A10K5Z2Q", "1-1"};
const Adapter kFtdiElsewhere{"0403", "6001", "A10K5Z2Q", "1-2.3"};
const Adapter kSecondFtdi{"0403", "6001", "B7QX0001", "1-1"};
// Shares the serial number and socket of kFtdi, so only vendor and product can tell the two apart.
const Adapter kProlific{"067b", "2303", "A10K5Z2Q", "1-1"};
const Adapter kCh340{"1a86", "7523", "", "1-1"};
const Adapter kCh340Elsewhere{"1a86", "7523", "", "1-2"};
// The two halves agree in everything but the interface number, which is thus all that decides
// their case.
const Adapter kFt2232A{"0403", "6010", "FT4XYZ", "1-1", "00"};
const Adapter kFt2232B{"0403", "6010", "FT4XYZ", "1-1", "01"};

INSTANTIATE_TEST_SUITE_P(
    Table, Replug,
    testing::Values(ReplugCase{"same_adapter_same_socket", kFtdi, kFtdi, true},
                    ReplugCase{"same_adapter_other_socket", kFtdi, kFtdiElsewhere, true},
                    ReplugCase{"same_model_other_serial", kFtdi, kSecondFtdi, false},
                    ReplugCase{"other_maker_same_serial", kFtdi, kProlific, false},
                    ReplugCase{"no_serial_same_socket", kCh340, kCh340, true},
                    ReplugCase{"no_serial_other_socket", kCh340, kCh340Elsewhere, false},
                    ReplugCase{"other_half_of_a_dual_chip", kFt2232A, kFt2232B, false}),
    [](const testing::TestParamInfo<ReplugCase>& info) { return info.param.name; });

TEST(DeviceIdentity, AByIdNameIsTheAdapterBehindIt) {
    const Machine machine(kFtdi);
    EXPECT_EQ(machine.identity("serial/by-id/usb-adapter-if00-port0").name,
              machine.identity().name);
    EXPECT_EQ(machine.identity().name, "usb 0403:6001 serial A10K5Z2Q interface 00 port 0");
}

TEST(DeviceIdentity, APortWithoutUsbIsItsPathAndAMissingOneIsNothing) {
    const Machine machine(kFtdi);
    std::ofstream(machine.dev / "ttyS1");
    const rs232::DeviceIdentity uart = machine.identity("ttyS1");
    // Nothing under class/tty is made for ttyS1, so the name is the path, with symlinks resolved
    // on both sides of the comparison.
    EXPECT_EQ(uart.name, fs::canonical(machine.dev / "ttyS1").string());
    EXPECT_TRUE(rs232::sameDevice(uart, machine.identity("ttyS1")));
    const rs232::DeviceIdentity missing = machine.identity("ttyUSB7");
    EXPECT_EQ(missing.name, "");
    // An empty identity doesn't match even itself, so two failed lookups can't pass for the same
    // adapter.
    EXPECT_FALSE(rs232::sameDevice(missing, missing));
}

}  // namespace
