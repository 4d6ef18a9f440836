#include "line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace rs232 {

namespace {

bool closeEnough(speed_t actual, std::int32_t wanted) {
    const double ratio = static_cast<double>(actual) / wanted;
    return ratio > 0.98 && ratio < 1.02;
}

}  // namespace

bool setLineSpeed(int fd, std::int32_t baud) {
    if (baud <= 0) return false;
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    // BOTHER in both speed fields: the rate is taken from c_ospeed and c_ispeed as a number.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ospeed = t.c_ispeed = static_cast<speed_t>(baud);
    if (ioctl(fd, TCSETS2, &t) != 0) return false;
    termios2 applied{};
    if (ioctl(fd, TCGETS2, &applied) != 0) return false;
    return closeEnough(applied.c_ospeed, baud) && closeEnough(applied.c_ispeed, baud);
}

}  // namespace rs232
