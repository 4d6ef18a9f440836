// A line that refuses a setting, or takes it and applies another, at the terminal layer: the
// library's ioctl calls are routed through the one below, which this program exports.
#include <asm/termbits.h>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "pty.h"
#include "rs232.h"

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

INSTANTIATE_TEST_SUITE_P(Drivers, RefusingLine,
                         testing::Values(Driver::RefusesSpeed, Driver::AppliesOtherSpeed,
                                         Driver::RefusesExclusivity));

}  // namespace
