// SPDX-License-Identifier: GPL-3.0-or-later
// Pure edits of a DCB, the Win32 description of a line. A function given a code it does not
// know returns false and leaves the structure as it was.
#pragma once

#include <windows.h>

#include <cstdint>

namespace rs232 {

// Raw receiving: binary, no parity checking or error replacement, NUL bytes kept, no software
// or hardware flow control, reading on after a line error, DTR and RTS raised and left so.
void makeRaw(DCB& dcb);

// makeRaw, then parity (0 none, 1 odd, 2 even, 3 mark, 4 space), data bits (5 to 8) and stop
// bits (0 one, 1 one and a half, 2 two): Windows' own codes for both are the library's.
bool setFraming(DCB& dcb, std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits);

// True when `applied`, as the driver reports it back, has the framing of `wanted`.
bool sameFraming(const DCB& applied, const DCB& wanted);

// What the driver says it can do (GetCommProperties), for a driver that takes a setting it
// can't make and reports it back as made. A driver that leaves a field 0 tells nothing there.
// The rate: one of the standard rates it lists, or, where it takes any (BAUD_USER), up to its
// maximum when it names one.
bool offersRate(const COMMPROP& driver, std::int32_t baud);
// The data bits, stop bits and parity of `dcb`.
bool offersFraming(const COMMPROP& driver, const DCB& dcb);

// True when the driver's `applied` rate is within 2 % of `baud`, what a UART receiver tolerates.
bool closeEnough(DWORD applied, std::int32_t baud);

}  // namespace rs232
