// SPDX-License-Identifier: GPL-3.0-or-later
// Pure edits of a termios structure, one per line setting. A function given a code it does not
// know returns false and leaves the structure as it was.
#pragma once

#include <cstdint>
#include <termios.h>

namespace rs232 {

// Raw receiving: no echo, no line editing, no CR/LF translation, no flow control,
// CLOCAL|CREAD, and a read that returns whatever is waiting (VMIN 1 with O_NONBLOCK).
void makeRaw(termios& t);

// 0 none, 1 odd, 2 even, 3 mark, 4 space (mark and space through CMSPAR).
bool setParity(termios& t, std::int16_t code);

// 5 to 8 bits per character.
bool setDataBits(termios& t, std::int16_t bits);

// 0 one stop bit; 1 and 2 set CSTOPB, which a UART sends as 1.5 stop bits with 5 data bits
// and as 2 otherwise: Linux has no separate 1.5 setting.
bool setStopBits(termios& t, std::int16_t code);

// makeRaw, then the three settings above; false when any code is unknown.
bool setFraming(termios& t, std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits);

}  // namespace rs232
