// SPDX-License-Identifier: GPL-3.0-or-later
#include "pty_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace testpty {

// termios2 holds the speed as a plain number, so no table of rates is needed.
std::int32_t speedOf(int fd) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return -1;
    return static_cast<std::int32_t>(t.c_ospeed);
}

}  // namespace testpty
