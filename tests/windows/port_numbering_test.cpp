// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that gives the seven port numbers to Windows' COM ports, and how a port is named.
#include "port_numbering_windows.h"

#include <gtest/gtest.h>

#include <vector>

#include "port_discovery_windows.h"
#include "rs232.h"

namespace {

using rs232::comNumberFor;
using rs232::ListedPort;
using rs232::PortRank;

// What numbers 1 to 7 stand for among `present`, 0 for none.
std::vector<unsigned> numbering(const std::vector<ListedPort>& present) {
    // The result has seven entries even when no port is present, with number 1 at index 0, so it
    // compares whole with a case's list.
    std::vector<unsigned> coms;
    for (std::int16_t number = 1; number <= 7; ++number)
        coms.push_back(comNumberFor(number, present));
    return coms;
}

// Ports of one rank, as Windows lists them when it tells nothing of their devices.
std::vector<ListedPort> ofOneRank(const std::vector<unsigned>& coms) {
    std::vector<ListedPort> ports;
    // With one rank for them all, the COM number alone decides, so these cases show that order
    // apart from the ranks.
    for (const unsigned com : coms) ports.push_back({com, PortRank::Virtual});
    return ports;
}

TEST(PortNumbering, ComPortsByTheRule) {
    struct Case {
        const char* what;
        std::vector<unsigned> present;
        std::vector<unsigned> numbers;  // what 1 to 7 stand for
    };
    // COM1 to COM7 keep their own numbers, and higher ports fill the gaps from the lowest up,
    // whatever the list's order. With 14, 2, 9 and 5 present, 2 and 5 stay, COM9 goes to number 1
    // and COM14 to number 3. Number 1 is also the default: with COM3 alone it stands for COM3, as
    // number 3 does. A port listed twice takes one number, so 9, 9, 4 leaves number 2 at 0.
    const Case cases[] = {
        {"none", {}, {0, 0, 0, 0, 0, 0, 0}},
        {"the PC's own COM1 only", {1}, {1, 0, 0, 0, 0, 0, 0}},
        {"a single adapter on COM3 is the default too", {3}, {3, 0, 3, 0, 0, 0, 0}},
        {"a single adapter on COM8", {8}, {8, 0, 0, 0, 0, 0, 0}},
        {"a single adapter on COM200", {200}, {200, 0, 0, 0, 0, 0, 0}},
        {"COM1 and an adapter on COM12", {12, 1}, {1, 12, 0, 0, 0, 0, 0}},
        {"high ports take the free numbers in order", {14, 2, 9, 5}, {9, 2, 14, 0, 5, 0, 0}},
        {"all seven own numbers taken: COM8 has none",
         {8, 1, 2, 3, 4, 5, 6, 7},
         {1, 2, 3, 4, 5, 6, 7}},
        {"listed twice", {9, 9, 4}, {9, 0, 0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbering(ofOneRank(c.present)), c.numbers) << c.what;
}

// Free numbers go to ports with a cable first: a laptop's paired Bluetooth ports and its AMT
// console do not stand before the adapter.
TEST(PortNumbering, CablesTakeFreeNumbersBeforeOtherPorts) {
    constexpr auto cable = PortRank::Cable, pci = PortRank::Pci, other = PortRank::Virtual;
    struct Case {
        const char* what;
        std::vector<ListedPort> present;
        std::vector<unsigned> numbers;
    };
    // Rank decides before COM number, also for what number 1 stands for when there is no COM1.
    // With Bluetooth on COM8 and COM9 and the cable on COM12, the cable gets 1 and the others 2
    // and 3. With the cable on COM3, numbers 1 and 3 both reach it, so COM12 gets 2.
    const Case cases[] = {
        {"Bluetooth COM3 and COM4, the cable on COM5",
         {{3, other}, {4, other}, {5, cable}},
         {5, 0, 3, 4, 5, 0, 0}},
        {"the cable on COM3, Bluetooth on COM12",
         {{12, other}, {3, cable}},
         {3, 12, 3, 0, 0, 0, 0}},
        {"Bluetooth on COM8 and COM9, the cable on COM12",
         {{8, other}, {9, other}, {12, cable}},
         {12, 8, 9, 0, 0, 0, 0}},
        {"AMT's console on COM3, the cable on COM9", {{3, pci}, {9, cable}}, {9, 0, 3, 0, 0, 0, 0}},
        {"AMT's console before Bluetooth", {{10, other}, {11, pci}}, {11, 10, 0, 0, 0, 0, 0}},
        {"a cable above COM7 before one with a number of its own",
         {{2, cable}, {9, cable}, {12, other}},
         {9, 2, 12, 0, 0, 0, 0}},
        {"the PC's own COM1 keeps its number",
         {{1, cable}, {3, other}, {9, cable}},
         {1, 9, 3, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbering(c.present), c.numbers) << c.what;
}

// What a device instance id says of its port, as Windows' drivers name them.
TEST(PortNumbering, PortsAreToldByTheirDevicesEnumerator) {
    struct Case {
        const char* id;
        int kind;
        PortRank rank;
    };
    // The two PCI ids share a rank but not a kind, so neither follows from the other. ACPI alone
    // settles nothing: PNP0501 counts as a cable, PNP0C02 does not. Letter case must not matter,
    // as the lower-case usb id shows.
    for (const Case& c : {
             Case{"FTDIBUS\\VID_0403+PID_6001+A9XYZ12A\\0000", RS232_KIND_USB, PortRank::Cable},
             Case{"USB\\VID_1A86&PID_7523\\5&2A3B4C5D&0&2", RS232_KIND_USB, PortRank::Cable},
             Case{"USB\\VID_10C4&PID_EA60\\0001", RS232_KIND_USB, PortRank::Cable},
             Case{"usb\\vid_067b&pid_2303\\6&1a", RS232_KIND_USB, PortRank::Cable},
             Case{"SILABSER\\VID_10C4&PID_EA60\\0001", RS232_KIND_USB, PortRank::Cable},
             Case{"ACPI\\PNP0501\\1", RS232_KIND_BUILT_IN, PortRank::Cable},
             Case{"ACPI\\PNP0500\\2", RS232_KIND_BUILT_IN, PortRank::Cable},
             Case{"PCI\\VEN_8086&DEV_A13D&SUBSYS_06DC1028&REV_31\\3&11583659&0&B3",
                  RS232_KIND_MANAGEMENT, PortRank::Pci},
             Case{"PCI\\VEN_9710&DEV_9865&SUBSYS_10001000\\4&1", RS232_KIND_BUILT_IN,
                  PortRank::Pci},
             Case{"BTHENUM\\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\\7&2A&0&00",
                  RS232_KIND_BLUETOOTH, PortRank::Virtual},
             Case{"COM0COM\\PORT\\CNCA0", RS232_KIND_OTHER, PortRank::Virtual},
             Case{"ACPI\\PNP0C02\\1", RS232_KIND_OTHER, PortRank::Virtual},
             Case{"", RS232_KIND_OTHER, PortRank::Virtual},
         }) {
        const rs232::PortClass found = rs232::classOfDevice(c.id);
        EXPECT_EQ(found.kind, c.kind) << c.id;
        EXPECT_EQ(found.rank, c.rank) << c.id;
    }
}

TEST(PortNumbering, NumbersOutsideOneToSevenStandForNone) {
    // COM12 is present, yet number 12 gives 0: the argument is a port number, not a COM number,
    // and COM12 is reached as number 2.
    for (const std::int16_t number : {0, 8, -1, 12})
        EXPECT_EQ(comNumberFor(number, ofOneRank({1, 12})), 0u);
}

TEST(PortNumbering, ComNamesReadInAnyCaseAndNothingElse) {
    struct Case {
        const char* name;
        unsigned number;
    };
    // 0 is the answer for a name that is no COM port, so COM0 gives it too. Digits must run to the
    // end of the name and not start with a zero, and the device path form is refused.
    for (const Case& c : {Case{"COM1", 1}, Case{"com12", 12}, Case{"CoM255", 255}, Case{"COM", 0},
                          Case{"COM0", 0}, Case{"COM01", 0}, Case{"COM1x", 0}, Case{"COM-1", 0},
                          Case{"\\\\.\\COM3", 0}, Case{"LPT1", 0}, Case{"", 0}})
        EXPECT_EQ(rs232::comNumberOf(c.name), c.number) << c.name;
}

TEST(PortDescription, FriendlyNameWhereThereIsOne) {
    using rs232::SerialPort;
    EXPECT_EQ(rs232::describe(SerialPort{"COM12", "", ""}), "COM12");
    // The friendly name stands alone when it already holds this port's name in brackets; otherwise
    // the port's name goes in front of it.
    EXPECT_EQ(rs232::describe(SerialPort{"COM12", "USB-SERIAL CH340 (COM12)", ""}),
              "USB-SERIAL CH340 (COM12)");
    EXPECT_EQ(rs232::describe(SerialPort{"COM4", "Standardní sériový port", ""}),
              "COM4 (Standardní sériový port)");
    // Another port's number in the friendly name does not stand for this one.
    EXPECT_EQ(rs232::describe(SerialPort{"COM1", "Adapter (COM12)", ""}), "COM1 (Adapter (COM12))");
}

}  // namespace
