// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the terminal device behind a port.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "port_device.h"

namespace rs232 {

// Where the device called `stableName` is now; empty while it is not there.
std::string deviceNow(const std::string& stableName);

// Opens `path` for reading without becoming its controlling terminal and without waiting for
// carrier, and takes it exclusively. -1 when that fails, with `failure` set to the RS232_*
// reason: no such device, no permission, held by another program, not a terminal, or the
// program's own terminal or the system console.
int openExclusive(const std::string& path, std::int16_t& failure);

// Releases exclusivity (a pseudo-terminal outlives our descriptor) and closes `fd`.
void closeExclusive(int fd);

// True for the device side of a pseudo-terminal, which has no UART: the kernel reports it as
// 8 data bits without parity whatever is set.
bool isPseudoTerminal(int fd);
bool isPseudoTerminalNumber(dev_t device);

// True for a port of Linux's 8250/16550 driver (ttyS: major 4, minors from 64), whose rate is
// its base clock divided by a whole number.
bool isUart8250(int fd);

// True when `fd` is still the device that `path` names now, and that device has not hung up:
// its settings can then be changed on `fd` without closing it.
bool isStillOpenAt(int fd, const std::string& path);

}  // namespace rs232
