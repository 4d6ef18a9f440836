// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that gives the seven port numbers to Windows' COM ports, and how a port is named.
#include "port_numbering_windows.h"

#include <gtest/gtest.h>

#include <vector>

#include "port_discovery_windows.h"

namespace {

using rs232::comNumberFor;

// What numbers 1 to 7 stand for among `present`, 0 for none.
std::vector<unsigned> numbering(const std::vector<unsigned>& present) {
    std::vector<unsigned> coms;
    for (std::int16_t number = 1; number <= 7; ++number)
        coms.push_back(comNumberFor(number, present));
    return coms;
}

TEST(PortNumbering, ComPortsByTheRule) {
    struct Case {
        const char* what;
        std::vector<unsigned> present;
        std::vector<unsigned> numbers;  // what 1 to 7 stand for
    };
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
    for (const Case& c : cases) EXPECT_EQ(numbering(c.present), c.numbers) << c.what;
}

TEST(PortNumbering, NumbersOutsideOneToSevenStandForNone) {
    for (const std::int16_t number : {0, 8, -1, 12}) EXPECT_EQ(comNumberFor(number, {1, 12}), 0u);
}

TEST(PortNumbering, ComNamesReadInAnyCaseAndNothingElse) {
    struct Case {
        const char* name;
        unsigned number;
    };
    for (const Case& c : {Case{"COM1", 1}, Case{"com12", 12}, Case{"CoM255", 255}, Case{"COM", 0},
                          Case{"COM0", 0}, Case{"COM01", 0}, Case{"COM1x", 0}, Case{"COM-1", 0},
                          Case{"\\\\.\\COM3", 0}, Case{"LPT1", 0}, Case{"", 0}})
        EXPECT_EQ(rs232::comNumberOf(c.name), c.number) << c.name;
}

TEST(PortDescription, FriendlyNameWhereThereIsOne) {
    using rs232::SerialPort;
    EXPECT_EQ(rs232::describe(SerialPort{"COM12", ""}), "COM12");
    EXPECT_EQ(rs232::describe(SerialPort{"COM12", "USB-SERIAL CH340 (COM12)"}),
              "USB-SERIAL CH340 (COM12)");
    EXPECT_EQ(rs232::describe(SerialPort{"COM4", "Standardní sériový port"}),
              "COM4 (Standardní sériový port)");
    // Another port's number in the friendly name does not stand for this one.
    EXPECT_EQ(rs232::describe(SerialPort{"COM1", "Adapter (COM12)"}), "COM1 (Adapter (COM12))");
}

}  // namespace
