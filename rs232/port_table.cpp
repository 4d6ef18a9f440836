// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_table.h"

#include <algorithm>
#include <cstring>

namespace rs232 {

namespace {
constexpr std::int16_t kPortCount = 7;
std::array<Port, kPortCount> ports;
}  // namespace

Port* portNumbered(std::int16_t number) {
    if (number < 1 || number > kPortCount) return nullptr;
    // Number 1 is ports[0] and 7 is ports[6]; the check above keeps the index inside the array.
    return &ports[static_cast<std::size_t>(number - 1)];
}

void closePort(Port& port) {
    closeDevice(port);
    port.wanted = false;
    port.refusedUntilUnplugged = false;
}

// Leaves wanted set, unlike closePort, so that RS232_READ looks for the device again once nextLook
// has come.
void loseDevice(Port& port, std::int16_t failure) {
    closeDevice(port);
    port.failure = failure;
    port.nextLook = std::chrono::steady_clock::now() + kLookInterval;
}

void copyOut(const std::string& text, char* buffer, std::int32_t size) {
    if (buffer == nullptr || size <= 0) return;
    // One byte is kept for the NUL: size 4 takes at most 3 characters.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
}

}  // namespace rs232
