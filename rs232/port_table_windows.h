// The seven ports: what each is open on, with which settings, and what it has received but
// not yet handed out.
#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rs232 {

struct LineCodes {
    std::int32_t baud = 0;
    std::int16_t parity = 0, dataBits = 0, stopBits = 0;
};

struct Port {
    HANDLE handle = INVALID_HANDLE_VALUE;  // while closed or gone
    // Opened and not closed since: after an unplug it is opened again when its port is back.
    bool wanted = false;
    std::string device;        // what RS232_DEVICE tells of the port it was opened on
    std::string stableName;    // the port's name, "COM12", or the name RS232_COM<n> gave
    LineCodes codes;           // the settings it was opened with
    std::int16_t failure = 0;  // the RS232_* reason of the last failure
    // After a port that came back refused the settings, it is not tried again until it is gone.
    bool refusedUntilUnplugged = false;
    std::chrono::steady_clock::time_point nextLook{};
    // Bytes read from the device in one chunk; [next, end) are still to be handed out.
    std::array<unsigned char, 4096> chunk{};
    std::size_t next = 0;
    std::size_t end = 0;
};

// The port numbered `number`, or nullptr when it is not 1 to 7.
Port* portNumbered(std::int16_t number);

}  // namespace rs232
