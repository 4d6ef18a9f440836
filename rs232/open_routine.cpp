// SPDX-License-Identifier: GPL-3.0-or-later
// OPENCOM, the same on every platform, over what each platform does with a device
// (port_table.h).
#include "port_table.h"
#include "rs232.h"

using namespace rs232;

extern "C" int16_t OPENCOM(int16_t number, int32_t baud, int16_t parity, int16_t dataBits,
                           int16_t stopBits, int16_t /*timeoutMs*/, int16_t /*bufferSize*/) {
    Port* port = portNumbered(number);
    if (port == nullptr) return 0;
    if (baud <= 0 || !framingPossible(parity, dataBits, stopBits)) {
        closePort(*port);
        port->failure = baud <= 0 ? RS232_RATE_REFUSED : RS232_SETTING_REFUSED;
        return 0;
    }
    const PortDevice device = portDevice(number);
    port->codes = {baud, parity, dataBits, stopBits};
    // The same device still open: new settings on it, since a close would drop DTR and RTS
    // and discard what has been received since the last read.
    if (isStillOpenOn(*port, device)) {
        port->failure = applySettings(*port);
    } else {
        closePort(*port);
        port->failure = device.name.empty() ? std::int16_t{RS232_NO_DEVICE} : openOn(*port, device);
    }
    if (port->failure != RS232_OK) {
        closePort(*port);
        return 0;
    }
    port->wanted = true;
    port->device = device.description;
    port->stableName = device.stableName;
    return number;
}
