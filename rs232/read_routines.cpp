// SPDX-License-Identifier: GPL-3.0-or-later
// The exported routines that read from ports already in the table, close them and describe
// them, the same on every platform; what it takes to open, look for and read a device is the
// platform's (rs232_posix.cpp, rs232_windows.cpp).
#include <algorithm>
#include <cstring>
#include <string>

#include "port_table.h"
#include "rs232.h"

using namespace rs232;

extern "C" int32_t RS232_READ(int16_t number, uint8_t* buffer, int32_t size) {
    Port* port = portNumbered(number);
    if (port == nullptr || !port->wanted || buffer == nullptr || size <= 0) return 0;
    if (const auto now = std::chrono::steady_clock::now();
        !port->isOpen() && now >= port->nextLook) {
        port->nextLook = now + kLookInterval;
        lookForDevice(*port);
    }
    const auto wanted = static_cast<std::size_t>(size);
    std::size_t copied = 0;
    while (copied < wanted && port->isOpen() && (port->next < port->end || refill(*port))) {
        const std::size_t n = std::min(port->end - port->next, wanted - copied);
        std::memcpy(buffer + copied, port->chunk.data() + port->next, n);
        port->next += n;
        copied += n;
    }
    return static_cast<int32_t>(copied);
}

extern "C" int16_t READBYTE(int16_t number) {
    uint8_t byte = 0;
    return RS232_READ(number, &byte, 1) == 1 ? int16_t{byte} : int16_t{-1};
}

extern "C" void CLOSECOM(int16_t number) {
    if (Port* port = portNumbered(number)) closePort(*port);
}

extern "C" int32_t RS232_DEVICE(int16_t number, char* buffer, int32_t size) {
    const Port* port = portNumbered(number);
    if (port == nullptr) return 0;
    // A port in use stands for its own device, even when the numbering has moved on since (an
    // earlier adapter unplugged); others for what their number gives out now.
    const std::string path = port->wanted ? port->device : portDevice(number).description;
    copyOut(path, buffer, size);
    return static_cast<int32_t>(path.size());
}

extern "C" int16_t RS232_ERROR(int16_t number) {
    const Port* port = portNumbered(number);
    return port == nullptr ? std::int16_t{RS232_NO_DEVICE} : port->failure;
}

extern "C" int16_t RS232_STATE(int16_t number) {
    const Port* port = portNumbered(number);
    if (port == nullptr || !port->wanted) return RS232_CLOSED;
    return port->isOpen() ? RS232_OPEN : RS232_GONE;
}
