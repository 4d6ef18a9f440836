// SPDX-License-Identifier: GPL-3.0-or-later
// The extension routine that tells a user what kind of port a number stands for, on Windows:
// by the enumerator of its device, as SetupAPI gives it.
#include <string>
#include <vector>

#include "device_windows.h"
#include "port_table.h"
#include "rs232.h"

extern "C" int16_t RS232_ADAPTER(int16_t number, char* buffer, int32_t size) {
    using namespace rs232;
    copyOut({}, buffer, size);  // the friendly name of RS232_DEVICE names the adapter
    const Port* port = portNumbered(number);
    if (port == nullptr) return RS232_KIND_NONE;
    // A port in use its own device, others what their number gives out now.
    const std::vector<SerialPort> ports = serialPorts();
    return static_cast<int16_t>(
        kindOfPort(port->wanted ? port->stableName : portDevice(number, ports).name, ports));
}
