// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_posix.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "console_posix.h"
#include "port_discovery_posix.h"
#include "rs232.h"

namespace rs232 {

namespace {

constexpr unsigned kPtySlaveFirstMajor = 136;  // UNIX98 pseudo-terminal device sides
constexpr unsigned kPtySlaveLastMajor = 143;
constexpr unsigned kTtyMajor = 4;  // virtual consoles below minor 64, ttyS from 64
constexpr unsigned kFirstTtySMinor = 64;

bool characterDevice(int fd, dev_t& device) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    device = st.st_rdev;
    return true;
}

// A kernel that can't answer TIOCGEXCL counts as not held. Ask before TIOCEXCL is set through
// `fd`: the flag belongs to the terminal, not the descriptor, so afterwards our own would read as
// another's.
bool heldByAnother(int fd) {
    int exclusive = 0;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

}  // namespace

// A path, its own stable name, or else the n-th of the machine's serial ports; RS232_DEVICE
// tells the path.
PortDevice portDevice(std::int16_t port) {
    const std::string variable = "RS232_COM" + std::to_string(port);
    // An empty variable counts as unset. The mapped path is returned unchecked.
    if (const char* mapped = std::getenv(variable.c_str()); mapped != nullptr && *mapped != '\0')
        return {mapped, mapped, mapped};
    const std::vector<SerialPort> ports = serialPorts();
    // Testing for below 1 first keeps a negative number from turning into a huge index in the
    // cast. With two ports found, port 3 gives an empty PortDevice.
    if (port < 1 || static_cast<std::size_t>(port) > ports.size()) return {};
    const SerialPort& found = ports[static_cast<std::size_t>(port - 1)];
    return {found.device, found.stableName, found.device};
}

std::string deviceNow(const std::string& stableName) {
    // The ports are listed afresh here, so an adapter that left as ttyUSB0 and came back in the
    // same socket as ttyUSB1 is found under its new path.
    if (stableName.starts_with("/sys/")) {  // an adapter: whatever tty its socket has now
        for (const SerialPort& port : serialPorts())
            if (port.stableName == stableName) return port.device;
        return {};
    }
    struct stat st {};
    return stat(stableName.c_str(), &st) == 0 ? stableName : std::string();
}

int openExclusive(const std::string& path, std::int16_t& failure) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
            case ENOENT:
            case ENODEV:
            case ENXIO: failure = RS232_NO_DEVICE; break;
            case EACCES:
            case EPERM: failure = RS232_NO_PERMISSION; break;
            case EBUSY: failure = RS232_BUSY; break;
            default: failure = RS232_SYSTEM_ERROR; break;
        }
        return -1;
    }
    // The first test that fails gives the reason, and TIOCEXCL comes last so that a refused
    // console is never made exclusive. A privileged process can open a terminal that is already
    // exclusive, so a successful open alone doesn't prove it free.
    failure = !isatty(fd)                  ? RS232_NOT_A_SERIAL_PORT
              : isConsoleOrOwnTerminal(fd) ? RS232_CONSOLE
              : heldByAnother(fd)          ? RS232_BUSY
              : ioctl(fd, TIOCEXCL) != 0   ? RS232_SYSTEM_ERROR
                                           : RS232_OK;
    if (failure != RS232_OK) {
        // A plain close: TIOCNXCL here would clear the exclusive flag another program had set on
        // the terminal.
        close(fd);
        return -1;
    }
    return fd;
}

void closeExclusive(int fd) {
    ioctl(fd, TIOCNXCL);
    close(fd);
}

bool isPseudoTerminal(int fd) {
    dev_t device = 0;
    return characterDevice(fd, device) && isPseudoTerminalNumber(device);
}

bool isPseudoTerminalNumber(dev_t device) {
    return major(device) >= kPtySlaveFirstMajor && major(device) <= kPtySlaveLastMajor;
}

bool isUart8250(int fd) {
    dev_t device = 0;
    return characterDevice(fd, device) && major(device) == kTtyMajor &&
           minor(device) >= kFirstTtySMinor;
}

bool isStillOpenAt(int fd, const std::string& path) {
    struct stat named {};
    dev_t open = 0;
    if (stat(path.c_str(), &named) != 0 || !characterDevice(fd, open) || named.st_rdev != open)
        return false;
    pollfd hungUp{fd, 0, 0};  // POLLHUP and POLLERR are reported whatever is asked for
    // With no timeout and no events asked for, 0 means no hang-up; a failed poll (-1) counts as no
    // longer open.
    return poll(&hungUp, 1, 0) == 0;
}

}  // namespace rs232
