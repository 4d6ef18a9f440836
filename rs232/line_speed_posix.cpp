// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_speed_posix.h"

#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

#include "device_posix.h"

namespace rs232 {

namespace {

struct SpeedCode {
    std::int32_t baud;
    speed_t code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// The classic code for `baud`, or BOTHER for a rate that has none.
speed_t speedCode(std::int32_t baud) {
    for (const SpeedCode& standard : kSpeedCodes)
        if (standard.baud == baud) return standard.code;
    return BOTHER;
}

bool closeEnough(double actual, std::int32_t wanted) {
    const double ratio = actual / wanted;
    return ratio > 0.98 && ratio < 1.02;
}

// The rate that an 8250-family UART makes for `baud`: its driver divides the base clock by the
// nearest whole divisor (DIV_ROUND_CLOSEST), and a rate above the base clock gets none (0).
// Elsewhere the driver's own report is all there is to know: `baud` is taken as made.
double rateTheUartMakes(int fd, std::int32_t baud) {
    serial_struct serial{};
    if (!isUart8250(fd) || ioctl(fd, TIOCGSERIAL, &serial) != 0 || serial.baud_base <= 0)
        return baud;
    const long long base = serial.baud_base;
    const long long divisor = (2 * base + baud) / (2LL * baud);
    return divisor == 0 ? 0 : static_cast<double>(base) / static_cast<double>(divisor);
}

}  // namespace

bool setLineSpeed(int fd, std::int32_t baud) {
    if (baud <= 0) return false;
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    // With a classic code the input speed field stays 0, which means "as the output"; with
    // BOTHER in both fields the rates are taken from c_ospeed and c_ispeed as numbers.
    const speed_t code = speedCode(baud);
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code == BOTHER ? BOTHER | (BOTHER << IBSHIFT) : code;
    t.c_ospeed = t.c_ispeed = static_cast<speed_t>(baud);
    if (ioctl(fd, TCSETS2, &t) != 0) return false;
    termios2 applied{};
    if (ioctl(fd, TCGETS2, &applied) != 0) return false;
    return closeEnough(applied.c_ospeed, baud) && closeEnough(applied.c_ispeed, baud) &&
           closeEnough(rateTheUartMakes(fd, baud), baud);
}

}  // namespace rs232
