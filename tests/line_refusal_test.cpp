// SPDX-License-Identifier: GPL-3.0-or-later
// A line that refuses a setting, or takes it and applies another, at the terminal layer: the
// library's ioctl calls are routed through the one below, which this program exports.
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

#include "library_look.h"
#include "pseudo_terminal.h"
#include "rs232.h"
#include "wait_until.h"

namespace {

enum class Driver { Obliging, RefusesSpeed, AppliesOtherSpeed, RefusesExclusivity };
Driver driver = Driver::Obliging;

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    using Real = int (*)(int, unsigned long, void*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ioctl"));
    if ((driver == Driver::RefusesSpeed && request == TCSETS2) ||
        (driver == Driver::RefusesExclusivity && request == TIOCEXCL)) {
        errno = EINVAL;
        return -1;
    }
    const int result = real(fd, request, argument);
    if (driver == Driver::AppliesOtherSpeed && request == TCGETS2 && result == 0)
        static_cast<termios2*>(argument)->c_ospeed /= 2;
    return result;
}

namespace {

using namespace std::chrono_literals;

class RefusingLine : public testing::TestWithParam<Driver> {
protected:
    testpty::Pty device;
    void SetUp() override { testpty::mapPort(1, device.devicePath()); }
    void TearDown() override {
        driver = Driver::Obliging;
        CLOSECOM(1);
    }
};

TEST_P(RefusingLine, OpenFailsAndLeavesNothingOpen) {
    driver = GetParam();
    EXPECT_EQ(OPENCOM(1, 9600, 0, 8, 0, 100, 1), 0);
    device.send("x");
    EXPECT_EQ(READBYTE(1), -1);
    driver = Driver::Obliging;
    EXPECT_EQ(OPENCOM(1, 9600, 0, 8, 0, 100, 1), 1);  // nothing was left holding the line
}

// A device that comes back refusing the settings: nothing is left half open, the reason says so,
// and it is tried again only once it has been unplugged and plugged in again.
TEST(ReplugRefused, IsNotHalfOpenAndIsTriedAgainAtTheNextReplug) {
    const std::string link =
        testing::TempDir() + "refusal_replug_COM1-" + std::to_string(getpid());  // one per run
    const auto plugIn = [&link](const testpty::Pty& device) {
        std::filesystem::remove(link);
        // A link made anew is told by its change time, which the file system keeps in clock
        // ticks: a real replug takes longer than one.
        std::this_thread::sleep_for(20ms);
        std::filesystem::create_symlink(device.devicePath(), link);
    };
    // READBYTE, which is when the library looks, until `seen` or `budget` ran out.
    const auto readUntil = [](auto seen, std::chrono::milliseconds budget) {
        return waitUntil(
            [&seen] {
                READBYTE(1);
                return seen();
            },
            budget, 10ms);
    };
    const auto isOpen = [] { return RS232_STATE(1) == RS232_OPEN; };
    const auto refused = [] { return RS232_ERROR(1) == RS232_RATE_REFUSED; };
    auto first = std::make_unique<testpty::Pty>();
    plugIn(*first);
    testpty::mapPort(1, link);
    ASSERT_EQ(OPENCOM(1, 9600, 0, 8, 0, 100, 1), 1);
    first.reset();
    std::filesystem::remove(link);
    EXPECT_EQ(READBYTE(1), -1);

    driver = Driver::RefusesSpeed;
    testpty::Pty second;
    plugIn(second);
    EXPECT_TRUE(readUntil(refused, 3s)) << "the replugged device was not tried";
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);
    driver = Driver::Obliging;
    // Looks enough for a second try, which must not come for the same plugged-in device.
    EXPECT_FALSE(readUntil(isOpen, 3 * kLibraryLookInterval));
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);

    std::filesystem::remove(link);  // unplugged, and seen so at a look
    EXPECT_TRUE(readUntil([&] { return !refused(); }, 3s));
    plugIn(second);
    EXPECT_TRUE(readUntil(isOpen, 3s));
    CLOSECOM(1);
    std::filesystem::remove(link);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RefusingLine,
                         testing::Values(Driver::RefusesSpeed, Driver::AppliesOtherSpeed,
                                         Driver::RefusesExclusivity),
                         [](const testing::TestParamInfo<Driver>& info) -> std::string {
                             switch (info.param) {
                                 case Driver::RefusesSpeed: return "RefusesSpeed";
                                 case Driver::AppliesOtherSpeed: return "AppliesOtherSpeed";
                                 case Driver::RefusesExclusivity: return "RefusesExclusivity";
                                 case Driver::Obliging: break;
                             }
                             return "Obliging";
                         });

}  // namespace
