// SPDX-License-Identifier: GPL-3.0-or-later
// The extension routines that tell a user which port is which, and who else holds it.
#include <string>
#include <unistd.h>

#include "device_posix.h"
#include "port_discovery_posix.h"
#include "port_holder_posix.h"
#include "port_table.h"
#include "rs232.h"

namespace {

using namespace rs232;

// The device a port number stands for: a port in use its own device, others what their
// number gives out now.
std::string deviceOf(std::int16_t number) {
    const Port* port = portNumbered(number);
    if (port == nullptr) return {};
    return port->wanted ? port->device : portDevice(number).name;
}

}  // namespace

extern "C" int16_t RS232_ADAPTER(int16_t port, char* buffer, int32_t size) {
    const AdapterDescription identity = identify(deviceOf(port));
    copyOut(identity.name, buffer, size);
    return static_cast<int16_t>(identity.kind);
}

extern "C" int32_t RS232_HOLDER(int16_t port, char* buffer, int32_t size) {
    const std::string device = deviceOf(port);
    const auto holder = device.empty() ? std::nullopt : holderOf(device, getpid());
    copyOut(holder ? holder->program : std::string(), buffer, size);
    return holder ? holder->pid : 0;
}
