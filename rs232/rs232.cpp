// The three exported routines.
#include "rs232.h"

#include <cerrno>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "device.h"
#include "line_settings.h"
#include "line_speed.h"
#include "port_table.h"

namespace {

using namespace rs232;

void closePort(Port& port) {
    if (port.fd >= 0) closeExclusive(port.fd);
    port.fd = -1;
    port.next = port.end = 0;
}

// The framing bits that the driver must have kept; a pseudo-terminal keeps no size or parity.
bool framingApplied(int fd, const termios& wanted) {
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) return false;
    tcflag_t checked = CSTOPB | CMSPAR;
    if (!isPseudoTerminal(fd)) checked |= CSIZE | PARENB | PARODD;
    return (applied.c_cflag & checked) == (wanted.c_cflag & checked);
}

bool configure(int fd, std::int32_t baud, std::int16_t parity, std::int16_t dataBits,
               std::int16_t stopBits) {
    termios t{};
    if (tcgetattr(fd, &t) != 0 || !setFraming(t, parity, dataBits, stopBits)) return false;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
    return setLineSpeed(fd, baud) && framingApplied(fd, t);
}

// Refills the chunk from the device; false when nothing is waiting or the device has gone.
bool refill(Port& port) {
    const ssize_t n = read(port.fd, port.chunk.data(), port.chunk.size());
    if (n > 0) {
        port.next = 0;
        port.end = static_cast<std::size_t>(n);
        return true;
    }
    // 0 is a hang-up (VMIN is 1, so nothing waiting is EAGAIN); any other error a lost device.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    closePort(port);
    return false;
}

}  // namespace

extern "C" int16_t OPENCOM(int16_t number, int32_t baud, int16_t parity, int16_t dataBits,
                           int16_t stopBits, int16_t /*timeoutMs*/, int16_t /*bufferSize*/) {
    Port* port = portNumbered(number);
    if (port == nullptr) return 0;
    termios check{};
    if (baud <= 0 || !setFraming(check, parity, dataBits, stopBits)) {
        closePort(*port);
        return 0;
    }
    const std::string path = devicePath(number);
    // The same device still open: new settings on it, since a close would drop DTR and RTS
    // and discard what the kernel has received since the last read.
    if (port->fd >= 0 && isStillOpenAt(port->fd, path)) {
        if (configure(port->fd, baud, parity, dataBits, stopBits)) return number;
        closePort(*port);
        return 0;
    }
    closePort(*port);
    const int fd = openExclusive(path);
    if (fd < 0) return 0;
    if (!configure(fd, baud, parity, dataBits, stopBits)) {
        closeExclusive(fd);
        return 0;
    }
    port->fd = fd;
    return number;
}

extern "C" int16_t READBYTE(int16_t number) {
    Port* port = portNumbered(number);
    if (port == nullptr || port->fd < 0) return -1;
    if (port->next == port->end && !refill(*port)) return -1;
    return port->chunk[port->next++];
}

extern "C" void CLOSECOM(int16_t number) {
    if (Port* port = portNumbered(number)) closePort(*port);
}
