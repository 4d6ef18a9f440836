// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_posix.h"

#include <fstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rs232 {

namespace {

constexpr unsigned kVirtualConsoleMajor = 4;  // tty0 to tty63 below minor 64, ttyS above
constexpr unsigned kFirstTtySMinor = 64;
constexpr unsigned kTtyAuxMajor = 5;  // minor 0 /dev/tty, 1 /dev/console
constexpr unsigned kConsoleMinor = 1;

// The ports that the kernel's console writes to, by the "major:minor" of each.
bool isKernelConsole(dev_t device) {
    const std::string number = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::ifstream active("/sys/class/tty/console/active");
    for (std::string name; active >> name;) {
        std::string its;
        std::ifstream("/sys/class/tty/" + name + "/dev") >> its;
        if (its == number) return true;
    }
    return false;
}

}  // namespace

bool isConsoleOrOwnTerminal(int fd) {
    pid_t session = 0;
    if (ioctl(fd, TIOCGSID, &session) == 0 && session == getsid(0)) return true;
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    const unsigned kind = major(st.st_rdev);
    const unsigned number = minor(st.st_rdev);
    return (kind == kTtyAuxMajor && number <= kConsoleMinor) ||
           (kind == kVirtualConsoleMajor && number < kFirstTtySMinor) ||
           isKernelConsole(st.st_rdev);
}

}  // namespace rs232
