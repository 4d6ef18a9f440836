// SPDX-License-Identifier: GPL-3.0-or-later
// What the library does with a port on Linux, on termios: opening, setting up, looking for,
// reading and closing its device.
#include "rs232.h"

#include <cerrno>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>

#include "device_identity_posix.h"
#include "device_posix.h"
#include "line_settings_posix.h"
#include "line_speed_posix.h"
#include "port_table.h"
#include "saved_line_posix.h"

namespace {

using namespace rs232;

// Lets the device go as it was found.
void releaseDevice(int fd) {
    restoreLine(fd);
    closeExclusive(fd);
}

}  // namespace

void rs232::closeDevice(Port& port) {
    if (port.fd >= 0) releaseDevice(port.fd);
    port.fd = -1;
    port.next = port.end = 0;
}

namespace {

// The framing bits that the driver must have kept; a pseudo-terminal keeps no size or parity.
bool framingApplied(int fd, const termios& wanted) {
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) return false;
    tcflag_t checked = CSTOPB | CMSPAR;
    if (!isPseudoTerminal(fd)) checked |= CSIZE | PARENB | PARODD;
    return (applied.c_cflag & checked) == (wanted.c_cflag & checked);
}

// Applies the settings to the open `fd`; RS232_OK, or why the line refused them.
std::int16_t configure(int fd, const LineCodes& codes) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return RS232_SYSTEM_ERROR;
    if (!setFraming(t, codes.parity, codes.dataBits, codes.stopBits)) return RS232_SETTING_REFUSED;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return RS232_SETTING_REFUSED;
    if (!setLineSpeed(fd, codes.baud)) return RS232_RATE_REFUSED;
    return framingApplied(fd, t) ? RS232_OK : RS232_SETTING_REFUSED;
}

// Opens `path`, whose device is `identity`, with the port's settings; RS232_OK, or why not
// (then nothing is left open).
std::int16_t openDevice(Port& port, const std::string& path, DeviceIdentity identity) {
    std::int16_t failure = RS232_OK;
    const int fd = openExclusive(path, failure);
    if (fd < 0) return failure;
    rememberLine(fd);
    if ((failure = configure(fd, port.codes)) != RS232_OK) {
        releaseDevice(fd);
        return failure;
    }
    port.fd = fd;
    port.identity = std::move(identity);
    return RS232_OK;
}

// Why a port's device is not there: gone for now, or for good.
std::int16_t lossOf(const Port& port) {
    return endsForGood(port.identity) ? RS232_ENDED : RS232_DISCONNECTED;
}

}  // namespace

// A port whose device has gone: opens it again once the same device is back. Another device
// under its name (a reused pseudo-terminal number, another adapter) is left alone.
void rs232::lookForDevice(Port& port) {
    // Its loss says so already; nothing that comes under its name is it.
    if (endsForGood(port.identity)) return;
    const std::string path = deviceNow(port.stableName);
    DeviceIdentity now = path.empty() ? DeviceIdentity{} : identityOf(path);
    if (path.empty() || !sameDevice(port.identity, now)) {
        port.refusedUntilUnplugged = false;
        port.failure = lossOf(port);
        return;
    }
    if (port.refusedUntilUnplugged) return;
    port.failure = openDevice(port, path, std::move(now));
    if (port.failure == RS232_OK) port.device = path;
    // The device came back, but EBUSY or EACCES can be udev's moment with a new node; what the
    // line itself refused is not tried again until the device is replugged.
    port.refusedUntilUnplugged =
        port.failure == RS232_SETTING_REFUSED || port.failure == RS232_RATE_REFUSED;
}

// Refills the chunk from the device; false when nothing is waiting or the device has gone.
bool rs232::refill(Port& port) {
    const ssize_t n = read(port.fd, port.chunk.data(), port.chunk.size());
    if (n > 0) {
        port.next = 0;
        port.end = static_cast<std::size_t>(n);
        return true;
    }
    // 0 is a hang-up (VMIN is 1, so nothing waiting is EAGAIN); any other error a lost device.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    loseDevice(port, lossOf(port));
    return false;
}

bool rs232::framingPossible(std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits) {
    termios check{};
    return setFraming(check, parity, dataBits, stopBits);
}

bool rs232::isStillOpenOn(const Port& port, const PortDevice& device) {
    return port.fd >= 0 && isStillOpenAt(port.fd, device.name);
}

std::int16_t rs232::applySettings(Port& port) { return configure(port.fd, port.codes); }

std::int16_t rs232::openOn(Port& port, const PortDevice& device) {
    return openDevice(port, device.name, identityOf(device.name));
}
