// SPDX-License-Identifier: GPL-3.0-or-later
#include "saved_line_posix.h"

#include <asm/termbits.h>
#include <map>
#include <sys/ioctl.h>

namespace rs232 {

namespace {
std::map<int, termios2> found;  // by descriptor, while it is open
}  // namespace

void rememberLine(int fd) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) == 0) found[fd] = t;
}

void restoreLine(int fd) {
    const auto saved = found.find(fd);
    if (saved == found.end()) return;
    ioctl(fd, TCSETS2, &saved->second);  // TCSETS2 takes effect now and flushes nothing
    found.erase(saved);
}

}  // namespace rs232
