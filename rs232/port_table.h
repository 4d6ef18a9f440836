// SPDX-License-Identifier: GPL-3.0-or-later
// The seven ports: what each is open on, with which settings, and what it has received but
// not yet handed out.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "open_device.h"
#include "port_device.h"

namespace rs232 {

struct LineCodes {
    std::int32_t baud = 0;
    std::int16_t parity = 0, dataBits = 0, stopBits = 0;
};

// OpenDevice, the platform's part, holds the open device and tells whether there is one.
struct Port : OpenDevice {
    // Opened and not closed since: after an unplug it is opened again when its device is back.
    bool wanted = false;
    std::string device;        // the device it was opened on, or last had, as RS232_DEVICE tells
    std::string stableName;    // how its device is found again
    LineCodes codes;           // the settings it was opened with
    std::int16_t failure = 0;  // the RS232_* reason of the last failure
    // After a replugged device refused the settings, it is not tried again until it is gone.
    bool refusedUntilUnplugged = false;
    std::chrono::steady_clock::time_point nextLook{};
    // Bytes read from the device in one chunk; [next, end) are still to be handed out.
    std::array<unsigned char, 4096> chunk{};
    std::size_t next = 0;
    std::size_t end = 0;
};

// The port numbered `number`, or nullptr when it is not 1 to 7.
Port* portNumbered(std::int16_t number);

// Closes the device and forgets the port until the next OPENCOM.
void closePort(Port& port);

// How often a port whose device has gone is looked for.
inline constexpr auto kLookInterval = std::chrono::milliseconds(250);

// The port's device has gone (`failure` says how): closed, and looked for after kLookInterval.
void loseDevice(Port& port, std::int16_t failure);

// `text` into a caller's buffer of `size` bytes, cut to fit and ended with NUL; nothing when
// there is no buffer.
void copyOut(const std::string& text, char* buffer, std::int32_t size);

// What each platform's library does with a port (rs232_posix.cpp, rs232_windows.cpp).
// Closes its device, if one is open, with what was read of it and not yet handed out.
void closeDevice(Port& port);
// For a port whose device has gone, once per kLookInterval: opens it again once the same device
// is back.
void lookForDevice(Port& port);
// Refills the chunk from the device; false when nothing is waiting or the device has gone.
bool refill(Port& port);
// Whether the platform can set the framing that the codes ask for at all.
bool framingPossible(std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits);
// Whether the port's open device is still `device` and still there, so that new settings can
// go onto it.
bool isStillOpenOn(const Port& port, const PortDevice& device);
// Sets port.codes on the port's open device: RS232_OK, or why the line refused them.
std::int16_t applySettings(Port& port);
// Opens `device` with port.codes: RS232_OK, or why not (then nothing is left open).
std::int16_t openOn(Port& port, const PortDevice& device);

}  // namespace rs232
