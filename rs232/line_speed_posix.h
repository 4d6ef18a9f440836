// SPDX-License-Identifier: GPL-3.0-or-later
// The line's rate, standard or not. Kept apart from line_settings because it needs the
// kernel's termios2, whose header cannot be included together with <termios.h>.
#pragma once

#include <cstdint>

namespace rs232 {

// Sets input and output speed of the open terminal `fd` to `baud` bits per second: a rate that
// has a classic speed code (B1200 ...) with that code, so that other tools reading the port
// see it, any other as a number (BOTHER). Then reads it back. False when baud is not positive,
// the driver refuses it, or the rate the line really runs at is more than 2 % away from it
// (beyond what a UART receiver tolerates): the driver's reported rate, and on an 8250-family
// UART the rate its nearest divisor of the base clock makes.
bool setLineSpeed(int fd, std::int32_t baud);

}  // namespace rs232
