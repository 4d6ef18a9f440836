// Opening and closing the terminal device behind a port.
#pragma once

#include <cstdint>
#include <string>

namespace rs232 {

// RS232_COM<n> when set and not empty, otherwise /dev/ttyS<n-1>.
std::string devicePath(std::int16_t port);

// Opens `path` for reading without becoming its controlling terminal and without waiting for
// carrier, and takes it exclusively. -1 when it is no terminal or another program holds it.
int openExclusive(const std::string& path);

// Releases exclusivity (a pseudo-terminal outlives our descriptor) and closes `fd`.
void closeExclusive(int fd);

// True for the device side of a pseudo-terminal, which has no UART: the kernel reports it as
// 8 data bits without parity whatever is set.
bool isPseudoTerminal(int fd);

// True for a port of Linux's 8250/16550 driver (ttyS: major 4, minors from 64), whose rate is
// its base clock divided by a whole number.
bool isUart8250(int fd);

// True when `fd` is still the device that `path` names now, and that device has not hung up:
// its settings can then be changed on `fd` without closing it.
bool isStillOpenAt(int fd, const std::string& path);

}  // namespace rs232
