#include "port_table.h"

namespace rs232 {

namespace {
constexpr std::int16_t kPortCount = 7;
std::array<Port, kPortCount> ports;
}  // namespace

Port* portNumbered(std::int16_t number) {
    if (number < 1 || number > kPortCount) return nullptr;
    return &ports[static_cast<std::size_t>(number - 1)];
}

void closePort(Port& port) {
    closeDevice(port);
    port.wanted = false;
    port.refusedUntilUnplugged = false;
}

}  // namespace rs232
