// SPDX-License-Identifier: GPL-3.0-or-later
// The serial library against a pseudo-terminal as the device.
#include "rs232.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "in_child.h"
#include "pseudo_terminal.h"
#include "receive_bytes.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

struct Rs232 : testing::Test {
    testpty::Pty device;
    void SetUp() override { testpty::mapPort(1, device.devicePath()); }
    void TearDown() override { CLOSECOM(1); }
    std::int16_t open8N1(std::int32_t baud = 1200) { return OPENCOM(1, baud, 0, 8, 0, 100, 1); }
};

TEST_F(Rs232, AllByteValuesArriveInOrderUntranslated) {
    ASSERT_EQ(open8N1(), 1);
    std::string sent;
    for (int b = 0; b < 256; ++b) sent.push_back(static_cast<char>(b));
    sent += sent;
    device.send(sent);
    EXPECT_EQ(receive(1, sent.size()), sent);
    EXPECT_EQ(READBYTE(1), -1);
    EXPECT_FALSE(device.anythingSentBack());
}

TEST_F(Rs232, LargeStreamReadWhileWritten) {
    ASSERT_EQ(open8N1(115200), 1);
    std::string sent;
    for (int i = 0; i < 20000; ++i) sent += std::to_string(i % 256) + "\r\n";
    std::thread writer = device.sendFromAnotherThread(sent, 1000);
    const std::string got = receive(1, sent.size());
    writer.join();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

// Reads by turns with READBYTE and with RS232_READ in pieces of these sizes, until `count`
// bytes came or a generous wait ran out.
std::string receiveMixed(std::int16_t port, std::size_t count) {
    std::string got;
    std::vector<std::uint8_t> piece(5000);
    std::size_t turn = 0;
    waitUntil(
        [&] {
            // Until nothing more is waiting, then a pause.
            for (bool more = true; more && got.size() < count; ++turn) {
                constexpr std::int32_t kSizes[] = {0, 1, 7, 1000, 5000};
                const std::int32_t size = kSizes[turn % std::size(kSizes)];
                if (size == 0) {
                    const std::int16_t code = READBYTE(port);
                    if (code != -1) got.push_back(static_cast<char>(code));
                    more = code != -1;
                    continue;
                }
                const std::int32_t n = RS232_READ(port, piece.data(), size);
                EXPECT_GE(n, 0);
                EXPECT_LE(n, size);
                got.append(reinterpret_cast<const char*>(piece.data()),
                           static_cast<std::size_t>(std::max(n, 0)));
                more = n > 0;
            }
            return got.size() >= count;
        },
        5s, 1ms);
    return got;
}

TEST_F(Rs232, ManyAtOnceAreTheBytesReadbyteWouldGiveInTheSameOrder) {
    ASSERT_EQ(open8N1(115200), 1);
    std::string sent;
    for (int i = 0; i < 40000; ++i) sent.push_back(static_cast<char>(i * 7 % 256));
    std::thread writer = device.sendFromAnotherThread(sent, 3000);
    const std::string got = receiveMixed(1, sent.size());
    writer.join();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    std::uint8_t byte = 0;
    EXPECT_EQ(RS232_READ(1, &byte, 1), 0);  // nothing more waiting
}

TEST_F(Rs232, ManyAtOnceGivesNothingWithoutAnOpenPortOrRoom) {
    std::uint8_t buffer[16];
    EXPECT_EQ(RS232_READ(1, buffer, sizeof buffer), 0);  // never opened
    ASSERT_EQ(open8N1(), 1);
    device.send("12");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(RS232_READ(1, nullptr, 16), 0);
    EXPECT_EQ(RS232_READ(1, buffer, 0), 0);
    EXPECT_EQ(RS232_READ(1, buffer, -1), 0);
    for (std::int16_t other : {0, 2, 8, -1, 32767}) EXPECT_EQ(RS232_READ(other, buffer, 16), 0);
    EXPECT_EQ(receiveMixed(1, 2), "12");  // what the refusals left waiting
    device.send("3");
    std::this_thread::sleep_for(50ms);
    CLOSECOM(1);
    EXPECT_EQ(RS232_READ(1, buffer, sizeof buffer), 0);  // closed, and what was left is dropped
}

TEST_F(Rs232, NothingWaitingClosedOrNeverOpenedGivesMinusOne) {
    EXPECT_EQ(READBYTE(1), -1);  // never opened
    ASSERT_EQ(open8N1(), 1);
    EXPECT_EQ(READBYTE(1), -1);  // idle
    device.send("12");
    EXPECT_EQ(receive(1, 1), "1");
    CLOSECOM(1);
    EXPECT_EQ(READBYTE(1), -1);  // closed, and what was left is dropped
    for (std::int16_t other : {0, 2, 8, -1, 32767}) EXPECT_EQ(READBYTE(other), -1) << other;
}

TEST_F(Rs232, CloseOfZeroUnknownOrClosedPortsDoesNothing) {
    for (std::int16_t port : {0, 1, 7, 8, -5}) CLOSECOM(port);
    ASSERT_EQ(open8N1(), 1);
    CLOSECOM(1);
    CLOSECOM(1);
    EXPECT_EQ(open8N1(), 1);
}

struct LineCase {
    const char* name;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t baud;
    std::int16_t parity, stopBits;
    unsigned flags;  // CSTOPB and CMSPAR as the device side reports them
};

class LineSettings : public Rs232, public testing::WithParamInterface<LineCase> {};

TEST_P(LineSettings, ReachTheLine) {
    const LineCase& c = GetParam();
    ASSERT_EQ(OPENCOM(1, c.baud, c.parity, 8, c.stopBits, 100, 100), 1);
    EXPECT_EQ(device.speed(), c.baud);
    EXPECT_EQ(device.controlFlags() & (CSTOPB | CMSPAR), c.flags);
    EXPECT_EQ(device.controlFlags() & (CLOCAL | CREAD), unsigned{CLOCAL | CREAD});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineSettings,
    testing::Values(LineCase{"baud_300", 300, 0, 0, 0}, LineCase{"baud_9600", 9600, 0, 0, 0},
                    LineCase{"baud_115200", 115200, 0, 0, 0},
                    LineCase{"non_standard_250000", 250000, 0, 0, 0},
                    LineCase{"non_standard_31250", 31250, 0, 0, 0},
                    LineCase{"one_and_half_stop", 1200, 0, 1, CSTOPB},
                    LineCase{"two_stop", 1200, 2, 2, CSTOPB}, LineCase{"mark", 1200, 3, 0, CMSPAR},
                    LineCase{"space_two_stop", 4800, 4, 2, CMSPAR | CSTOPB}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(Rs232, TerminalIsRawWithoutEcho) {
    ASSERT_EQ(open8N1(), 1);
    termios t{};
    ASSERT_EQ(tcgetattr(device.controller(), &t), 0);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
    device.send("a\rb\n");
    EXPECT_EQ(receive(1, 4), "a\rb\n");
    EXPECT_FALSE(device.anythingSentBack());
}

struct BadCase {
    const char* name;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
    std::int16_t port;
    std::int32_t baud;
    std::int16_t parity, dataBits, stopBits;
};

class BadCodes : public Rs232, public testing::WithParamInterface<BadCase> {};

TEST_P(BadCodes, AreRefusedAndLeaveNothingOpen) {
    const BadCase& c = GetParam();
    ASSERT_EQ(open8N1(), 1);
    device.send("xy");
    ASSERT_EQ(receive(1, 1), "x");  // and "y" has arrived with it
    EXPECT_EQ(OPENCOM(c.port, c.baud, c.parity, c.dataBits, c.stopBits, 100, 1), 0);
    EXPECT_EQ(READBYTE(c.port), -1);
    if (c.port == 1) {  // the open port is closed by the refused reopen, what waited dropped
        EXPECT_EQ(RS232_STATE(1), RS232_CLOSED);
        EXPECT_EQ(READBYTE(1), -1);
    } else {  // a number that is no port leaves the open one alone
        EXPECT_EQ(RS232_STATE(1), RS232_OPEN);
        EXPECT_EQ(READBYTE(1), 'y');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCodes,
    testing::Values(BadCase{"parity_7", 1, 1200, 7, 8, 0},
                    BadCase{"parity_minus", 1, 1200, -1, 8, 0},
                    BadCase{"data_bits_9", 1, 1200, 0, 9, 0},
                    BadCase{"data_bits_4", 1, 1200, 0, 4, 0},
                    BadCase{"stop_code_3", 1, 1200, 0, 8, 3}, BadCase{"baud_0", 1, 0, 0, 8, 0},
                    BadCase{"baud_negative", 1, -9600, 0, 8, 0},
                    BadCase{"port_0", 0, 1200, 0, 8, 0}, BadCase{"port_8", 8, 1200, 0, 8, 0}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// Each way an open fails, and the reason RS232_ERROR gives for it; nothing is left open.
TEST_F(Rs232, FailedOpensSayWhy) {
    const std::string file = testing::TempDir() + "rs232_plain_file-" + std::to_string(getpid());
    std::ofstream(file) << "not a port";
    const struct {
        const char* name;
        std::string path;
        int16_t parity;
        int32_t baud;
        int16_t reason;
    } rows[] = {
        {"missing", "/nonexistent/tty", 0, 1200, RS232_NO_DEVICE},
        {"dev_null", "/dev/null", 0, 1200, RS232_NOT_A_SERIAL_PORT},
        {"regular_file", file, 0, 1200, RS232_NOT_A_SERIAL_PORT},
        {"folder", "/", 0, 1200, RS232_NOT_A_SERIAL_PORT},
        {"unknown_parity", device.devicePath(), 7, 1200, RS232_SETTING_REFUSED},
        {"no_rate", device.devicePath(), 0, 0, RS232_RATE_REFUSED},
    };
    for (const auto& row : rows) {
        testpty::mapPort(1, row.path);
        EXPECT_EQ(OPENCOM(1, row.baud, row.parity, 8, 0, 100, 1), 0) << row.name;
        EXPECT_EQ(RS232_ERROR(1), row.reason) << row.name;
        EXPECT_EQ(RS232_STATE(1), RS232_CLOSED) << row.name;
        EXPECT_EQ(READBYTE(1), -1) << row.name;
    }
    testpty::mapPort(1, device.devicePath());
    ASSERT_EQ(open8N1(), 1);
    EXPECT_EQ(RS232_ERROR(1), RS232_OK);
    testpty::mapPort(2, device.devicePath());
    EXPECT_EQ(OPENCOM(2, 1200, 0, 8, 0, 100, 1), 0);
    EXPECT_EQ(RS232_ERROR(2), RS232_BUSY);
}

TEST_F(Rs232, AnOrdinaryUserWithoutAccessIsToldSo) {
    ASSERT_EQ(chmod(device.devicePath().c_str(), 0600), 0);
    EXPECT_EQ(exitStatusInChild([] {
                  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
                  const bool refused = OPENCOM(1, 1200, 0, 8, 0, 100, 1) == 0;
                  return refused && RS232_ERROR(1) == RS232_NO_PERMISSION ? 0 : 1;
              }),
              0);
}

TEST_F(Rs232, DeviceNamesTheMappedPath) {
    char path[64] = "";
    EXPECT_EQ(RS232_DEVICE(1, path, sizeof path), static_cast<int32_t>(device.devicePath().size()));
    EXPECT_EQ(path, device.devicePath());
    char small[4] = "";
    RS232_DEVICE(1, small, sizeof small);
    EXPECT_EQ(std::string(small), device.devicePath().substr(0, 3));  // cut, with its NUL
    EXPECT_EQ(RS232_DEVICE(0, path, sizeof path), 0);

    ASSERT_EQ(open8N1(), 1);  // in use, it stays its own device when the numbering moves on
    testpty::mapPort(1, "/dev/elsewhere");
    RS232_DEVICE(1, path, sizeof path);
    EXPECT_EQ(path, device.devicePath());
    CLOSECOM(1);
    RS232_DEVICE(1, path, sizeof path);
    EXPECT_EQ(std::string(path), "/dev/elsewhere");
}

// A device gone while open, and back behind the same name: a symlink made anew for a new
// terminal, as picaxe-sim --link makes it. The port comes back by itself with what was sent
// after, and nothing twice.
TEST(Rs232Replug, APortWhoseDeviceComesBackOpensAgainByItself) {
    const std::string link =
        testing::TempDir() + "rs232_replug_COM1-" + std::to_string(getpid());  // one per run
    auto first = std::make_unique<testpty::Pty>();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(first->devicePath(), link);
    testpty::mapPort(1, link);
    ASSERT_EQ(OPENCOM(1, 9600, 0, 8, 0, 100, 1), 1);
    EXPECT_EQ(RS232_STATE(1), RS232_OPEN);
    first->send("ab");
    EXPECT_EQ(receive(1, 2), "ab");

    first.reset();  // unplugged
    std::filesystem::remove(link);
    EXPECT_EQ(READBYTE(1), -1);
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);
    EXPECT_EQ(RS232_ERROR(1), RS232_DISCONNECTED);

    testpty::Pty second;  // plugged back in, later than a clock tick of the file system's
    std::this_thread::sleep_for(20ms);
    std::filesystem::create_symlink(second.devicePath(), link);
    second.send("cd");
    EXPECT_EQ(receive(1, 2), "cd");
    EXPECT_EQ(RS232_STATE(1), RS232_OPEN);
    EXPECT_EQ(second.speed(), 9600);  // with the settings it had
    CLOSECOM(1);
    EXPECT_EQ(RS232_STATE(1), RS232_CLOSED);
    std::filesystem::remove(link);
}

// A program started from a terminal, pointed at that terminal: taking it would leave the shell
// raw at 1200 baud and read what the user types.
TEST(Rs232Refusal, TheProgramsOwnTerminalIsNotTakenAndIsLeftAlone) {
    testpty::Pty terminal;
    termios before{};
    ASSERT_EQ(tcgetattr(terminal.controller(), &before), 0);
    // 10 when the child could not take the terminal; else a bit for each name wrongly taken.
    EXPECT_EQ(exitStatusInChild([&terminal] {
                  // A session of its own, whose controlling terminal the pseudo-terminal becomes.
                  if (setsid() < 0 || open(terminal.devicePath().c_str(), O_RDWR) < 0) return 10;
                  int refusedWrongly = 0;
                  const std::string names[] = {terminal.devicePath(), "/dev/tty"};
                  for (std::size_t i = 0; i < std::size(names); ++i) {
                      testpty::mapPort(1, names[i]);
                      if (OPENCOM(1, 1200, 0, 8, 0, 100, 1) != 0 || RS232_ERROR(1) != RS232_CONSOLE)
                          refusedWrongly |= 1 << i;
                  }
                  return refusedWrongly;
              }),
              0);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.controller(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

// /dev/console and the ports the kernel writes its console to (console=ttyS0 on a server).
TEST(Rs232Refusal, TheSystemConsoleIsNotTaken) {
    std::vector<std::string> consoles = {"/dev/console"};
    std::ifstream active("/sys/class/tty/console/active");
    for (std::string name; active >> name;) consoles.push_back("/dev/" + name);
    for (const std::string& console : consoles) {
        const int fd = open(console.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || !isatty(fd)) continue;  // not here, or nothing to refuse
        close(fd);
        testpty::mapPort(1, console);
        EXPECT_EQ(OPENCOM(1, 1200, 0, 8, 0, 100, 1), 0) << console;
        EXPECT_EQ(RS232_ERROR(1), RS232_CONSOLE) << console;
    }
}

TEST_F(Rs232, HeldExclusivelyWhileOpen) {
    ASSERT_EQ(open8N1(), 1);
    const int other = open(device.devicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);  // root passes TIOCEXCL, so ask the flag itself
    int exclusive = 0;
    ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0);
    close(other);

    testpty::mapPort(2, device.devicePath());
    EXPECT_EQ(OPENCOM(2, 1200, 0, 8, 0, 100, 1), 0);  // a second holder is refused
    CLOSECOM(1);
    EXPECT_EQ(OPENCOM(2, 1200, 0, 8, 0, 100, 1), 2);  // released on close
    CLOSECOM(2);
}

TEST_F(Rs232, ReopenOnTheSameDeviceAppliesNewSettingsAndKeepsWhatArrived) {
    ASSERT_EQ(open8N1(1200), 1);
    device.send("abc");
    std::this_thread::sleep_for(20ms);  // in the kernel's buffer before the new settings
    ASSERT_EQ(open8N1(9600), 1);
    EXPECT_EQ(device.speed(), 9600);
    EXPECT_EQ(receive(1, 3), "abc");  // a close would have dropped it
}

TEST_F(Rs232, ReopenOnTheSameDeviceThatIsRefusedLeavesThePortClosed) {
    ASSERT_EQ(open8N1(1200), 1);
    EXPECT_EQ(OPENCOM(1, 1200, 9, 8, 0, 100, 1), 0);
    device.send("x");
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(READBYTE(1), -1);
}

TEST_F(Rs232, StandardRatesUseTheirClassicCodeOthersANumber) {
    termios seen{};
    ASSERT_EQ(open8N1(9600), 1);
    ASSERT_EQ(tcgetattr(device.controller(), &seen), 0);  // a pty's controller sees its settings
    EXPECT_EQ(cfgetospeed(&seen), speed_t{B9600});
    ASSERT_EQ(open8N1(250000), 1);
    ASSERT_EQ(tcgetattr(device.controller(), &seen), 0);
    EXPECT_EQ(seen.c_cflag & CBAUD, tcflag_t{CBAUDEX});  // BOTHER, which <termios.h> lacks
    EXPECT_EQ(device.speed(), 250000);
}

TEST_F(Rs232, DeviceGoneGivesMinusOneAndALaterOpenWorks) {
    ASSERT_EQ(open8N1(), 1);
    device.send("abc");
    EXPECT_EQ(receive(1, 1), "a");
    device.hangUp();
    std::string rest;
    for (int i = 0; i < 10; ++i)
        if (const std::int16_t code = READBYTE(1); code != -1)
            rest.push_back(static_cast<char>(code));
    EXPECT_LE(rest.size(), 2u);
    EXPECT_EQ(READBYTE(1), -1);
    std::uint8_t buffer[16];
    EXPECT_EQ(RS232_READ(1, buffer, sizeof buffer), 0);
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);
    CLOSECOM(1);

    testpty::Pty replacement;
    testpty::mapPort(1, replacement.devicePath());
    ASSERT_EQ(open8N1(), 1);
    replacement.send("ok");
    EXPECT_EQ(receive(1, 2), "ok");
}

}  // namespace
