// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the serial library: finding it and calling through it.
#include "rs232_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pseudo_terminal.h"
#include "wait_until.h"

namespace {

// The first byte READBYTE hands out within a generous wait, or -1.
std::int16_t firstByte(serial::Rs232Library& line, std::int16_t port) {
    // The lambda stores each answer here, so the byte that ends the wait is kept and not read a
    // second time; when time runs out the last -1 remains.
    std::int16_t code = -1;
    waitUntil([&] { return (code = line.readByte(port)) != -1; }, std::chrono::seconds(2),
              std::chrono::milliseconds(1));
    return code;
}

TEST(Rs232Library, FindsTheBuiltLibraryAndReadsThroughIt) {
    testpty::Pty device;
    testpty::mapPort(3, device.devicePath());
    serial::Rs232Library line;
    ASSERT_EQ(line.openCom(3, 1200, 0, 8, 0, 100, 1), 3);
    device.send("7");
    EXPECT_EQ(firstByte(line, 3), '7');
    line.closeCom(3);
    // A closed port answers as one with nothing to read.
    EXPECT_EQ(line.readByte(3), -1);
}

TEST(Rs232Library, TheExtensionIsUsedWhereItIs) {
    testpty::Pty device;
    testpty::mapPort(3, device.devicePath());
    serial::Rs232Library line;
    EXPECT_EQ(line.deviceOf(3), device.devicePath());
    EXPECT_EQ(line.portState(3), reading::PortState::Closed);
    EXPECT_EQ(line.holderOf(3), std::nullopt);
    // The same port number is pointed elsewhere while the library object lives on, so the new
    // device must be seen without loading anything again.
    testpty::mapPort(3, "/dev/null");
    // The path exists and can be opened, but it is no terminal, so the refusal has to carry its
    // own reason, apart from that of a missing device.
    EXPECT_EQ(line.openCom(3, 1200, 0, 8, 0, 100, 1), 0);
    EXPECT_EQ(line.lastFailure(3), reading::LineFailure::NotASerialPort);
    EXPECT_EQ(line.identityOf(3)->kind, reading::DeviceIdentity::Kind::Other);
    testpty::mapPort(3, "/dev/ttyUSB_not_plugged_in");
    EXPECT_EQ(line.identityOf(3)->kind, reading::DeviceIdentity::Kind::Absent);
}

TEST(Rs232Library, ALibraryWithOnlyTheThreeRoutinesWorksAsBefore) {
    testpty::Pty device;
    testpty::mapPort(3, device.devicePath());
    serial::Rs232Library line("librs232_three_only.so");
    ASSERT_EQ(line.openCom(3, 1200, 0, 8, 0, 100, 1), 3);
    // Without the extension the questions still get answers: nullopt where the result is optional,
    // Unknown where it is an enumeration. None of them may disturb opening and reading.
    EXPECT_EQ(line.deviceOf(3), std::nullopt);
    EXPECT_EQ(line.lastFailure(3), reading::LineFailure::Unknown);
    EXPECT_EQ(line.portState(3), reading::PortState::Unknown);
    EXPECT_EQ(line.identityOf(3), std::nullopt);
    EXPECT_EQ(line.holderOf(3), std::nullopt);
    device.send("5");
    EXPECT_EQ(firstByte(line, 3), '5');
    line.closeCom(3);
}

// With the library's own routine for many bytes at once, or byte by byte where it lacks one.
class ManyAtOnce : public testing::TestWithParam<const char*> {};

TEST_P(ManyAtOnce, AllThatArrivedComesInOrder) {
    testpty::Pty device;
    testpty::mapPort(3, device.devicePath());
    serial::Rs232Library line(GetParam());
    ASSERT_EQ(line.openCom(3, 115200, 0, 8, 0, 100, 1), 3);
    std::string sent;
    for (int i = 0; i < 3000; ++i) sent += std::to_string(i % 256) + "\r\n";
    // The text is 13680 bytes, more than a pseudo-terminal is sure to hold unread, so it is sent
    // from another thread while this one reads.
    std::thread writer = device.sendFromAnotherThread(sent, sent.size());
    std::string got;
    unsigned char buffer[1000];
    waitUntil(
        [&] {
            // A full buffer means more may be waiting, so it reads again at once; a short count
            // ends the round and leaves the pause to waitUntil. Starting n at the buffer's size
            // lets the first read happen.
            for (std::size_t n = sizeof buffer; n == sizeof buffer && got.size() < sent.size();) {
                n = line.readBytes(3, buffer, sizeof buffer);
                got.append(reinterpret_cast<const char*>(buffer), n);
            }
            return got.size() >= sent.size();
        },
        std::chrono::seconds(2), std::chrono::milliseconds(1));
    // Joined before the checks, since destroying a thread that is still joinable ends the whole
    // program.
    writer.join();
    EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size() << " bytes";
    // Nothing is left over once all has come, and after closing the count is 0 too, not an error
    // value.
    EXPECT_EQ(line.readBytes(3, buffer, sizeof buffer), 0u);
    line.closeCom(3);
    EXPECT_EQ(line.readBytes(3, buffer, sizeof buffer), 0u);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ManyAtOnce,
                         testing::Values("librs232.so", "librs232_three_only.so"),
                         [](const auto& info) {
                             // The names follow the order of the list above: index 0 is the
                             // library with its own routine.
                             return std::string(info.index == 0 ? "OwnRoutine" : "ByteByByte");
                         });

class Unusable : public testing::TestWithParam<const char*> {};

// A file that cannot be loaded and one that lacks a routine must look alike. The second would
// itself return 1 and 42 here, so 0 and -1 show that none of its routines was used.
TEST_P(Unusable, LibraryActsAsIfNoPortOpens) {
    serial::Rs232Library line(GetParam());
    EXPECT_EQ(line.openCom(1, 1200, 0, 8, 0, 100, 1), 0);
    EXPECT_EQ(line.readByte(1), -1);
    // Closing a port that never opened must do no harm, even with no routine to call.
    line.closeCom(1);
}

INSTANTIATE_TEST_SUITE_P(Libraries, Unusable,
                         testing::Values("librs232_not_there.so", "librs232_without_closecom.so"),
                         [](const auto& info) {
                             // Tied to the order of the values, as index 0 is the missing file.
                             return std::string(info.index == 0 ? "NotThere" : "WithoutCloseCom");
                         });

}  // namespace
