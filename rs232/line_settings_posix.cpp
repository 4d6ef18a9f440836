// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_settings_posix.h"

namespace rs232 {

void makeRaw(termios& t) {
    cfmakeraw(&t);
    // cfmakeraw clears IXON but leaves these three. With INPCK off, a byte with a parity error is
    // handed on as received.
    t.c_iflag &= ~(IXOFF | IXANY | INPCK);
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

bool setParity(termios& t, std::int16_t code) {
    tcflag_t bits = 0;
    switch (code) {
        case 0: bits = 0; break;
        case 1: bits = PARENB | PARODD; break;
        case 2: bits = PARENB; break;
        case 3: bits = PARENB | CMSPAR | PARODD; break;
        case 4: bits = PARENB | CMSPAR; break;
        default: return false;
    }
    // All three bits are cleared first: going from mark to even must drop CMSPAR and PARODD, or
    // the line would stay at mark.
    t.c_cflag = (t.c_cflag & ~(PARENB | PARODD | CMSPAR)) | bits;
    return true;
}

bool setDataBits(termios& t, std::int16_t bits) {
    tcflag_t size = 0;
    switch (bits) {
        case 5: size = CS5; break;
        case 6: size = CS6; break;
        case 7: size = CS7; break;
        case 8: size = CS8; break;
        default: return false;
    }
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    return true;
}

bool setStopBits(termios& t, std::int16_t code) {
    switch (code) {
        case 0: t.c_cflag &= ~CSTOPB; return true;
        case 1:
        case 2: t.c_cflag |= CSTOPB; return true;
        default: return false;
    }
}

bool setFraming(termios& t, std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits) {
    // Work on a copy, so a bad stop code after a good parity leaves `t` whole. makeRaw goes first
    // because cfmakeraw sets CS8 and clears PARENB, which would undo the settings below.
    termios edited = t;
    makeRaw(edited);
    if (!setParity(edited, parity) || !setDataBits(edited, dataBits) ||
        !setStopBits(edited, stopBits))
        return false;
    t = edited;
    return true;
}

}  // namespace rs232
