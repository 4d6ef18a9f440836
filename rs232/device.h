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

}  // namespace rs232
