// The exported routines, on the Win32 communications API.
#include "rs232.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "device_windows.h"
#include "line_settings_windows.h"
#include "port_table_windows.h"

namespace {

using namespace rs232;
using Clock = std::chrono::steady_clock;

constexpr auto kLookInterval = std::chrono::milliseconds(250);  // for a device that has gone
// Asked of the driver for bytes that wait between two reads; it may keep a size of its own.
constexpr DWORD kReceiveQueueBytes = 65536;

void closeDevice(Port& port) {
    // The driver drops DTR and RTS as the handle closes.
    if (port.handle != INVALID_HANDLE_VALUE) CloseHandle(port.handle);
    port.handle = INVALID_HANDLE_VALUE;
    port.next = port.end = 0;
}

void closePort(Port& port) {
    closeDevice(port);
    port.wanted = false;
    port.refusedUntilUnplugged = false;
}

// Applies the settings to the open `handle`, each read back; RS232_OK, or why the line
// refused them.
std::int16_t configure(HANDLE handle, const LineCodes& codes) {
    DCB present{};
    present.DCBlength = sizeof present;
    if (!GetCommState(handle, &present)) return RS232_SYSTEM_ERROR;
    DCB wanted = present;
    if (!setFraming(wanted, codes.parity, codes.dataBits, codes.stopBits))
        return RS232_SETTING_REFUSED;
    wanted.BaudRate = static_cast<DWORD>(codes.baud);
    if (COMMPROP driver{}; GetCommProperties(handle, &driver)) {
        if (!offersFraming(driver, wanted)) return RS232_SETTING_REFUSED;
        if (!offersRate(driver, codes.baud)) return RS232_RATE_REFUSED;
    }
    if (!SetCommState(handle, &wanted)) {
        // Which of the two the driver refused: the framing alone, at the rate it has now.
        DCB framingOnly = wanted;
        framingOnly.BaudRate = present.BaudRate;
        return SetCommState(handle, &framingOnly) ? RS232_RATE_REFUSED : RS232_SETTING_REFUSED;
    }
    DCB applied{};
    applied.DCBlength = sizeof applied;
    if (!GetCommState(handle, &applied)) return RS232_SYSTEM_ERROR;
    if (!sameFraming(applied, wanted)) return RS232_SETTING_REFUSED;
    if (!closeEnough(applied.BaudRate, codes.baud)) return RS232_RATE_REFUSED;
    // A read hands out what is waiting and never waits for more.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    return SetCommTimeouts(handle, &timeouts) ? RS232_OK : RS232_SYSTEM_ERROR;
}

// Opens the port called `name` with the port's settings; RS232_OK, or why not (then nothing
// is left open).
std::int16_t openDevice(Port& port, const std::string& name) {
    std::int16_t failure = RS232_OK;
    const HANDLE handle = openExclusive(name, failure);
    if (handle == INVALID_HANDLE_VALUE) return failure;
    SetupComm(handle, kReceiveQueueBytes, 0);  // a recommendation: its failure changes nothing
    if ((failure = configure(handle, port.codes)) != RS232_OK) {
        CloseHandle(handle);
        return failure;
    }
    port.handle = handle;
    return RS232_OK;
}

// A port whose device has gone: opens it again once the same port is back.
void lookForDevice(Port& port) {
    if (Clock::now() < port.nextLook) return;
    port.nextLook = Clock::now() + kLookInterval;
    if (!isPresent(port.stableName)) {
        port.refusedUntilUnplugged = false;
        port.failure = RS232_DISCONNECTED;
        return;
    }
    if (port.refusedUntilUnplugged) return;
    port.failure = openDevice(port, port.stableName);
    // Listed but not yet answering, as a driver may be for a moment while its device arrives:
    // still the device that went away.
    if (port.failure == RS232_NO_DEVICE || port.failure == RS232_NOT_A_SERIAL_PORT)
        port.failure = RS232_DISCONNECTED;
    port.refusedUntilUnplugged =
        port.failure == RS232_SETTING_REFUSED || port.failure == RS232_RATE_REFUSED;
}

// Refills the chunk from the device; false when nothing is waiting or the device has gone.
bool refill(Port& port) {
    DWORD got = 0;
    const bool read = ReadFile(port.handle, port.chunk.data(),
                               static_cast<DWORD>(port.chunk.size()), &got, nullptr) != 0;
    if (read && got > 0) {
        port.next = 0;
        port.end = got;
        return true;
    }
    // Nothing waiting reads as 0 bytes; a removed device fails the read or, at the latest,
    // ClearCommError.
    if (read && isStillThere(port.handle)) return false;
    closeDevice(port);
    port.failure = RS232_DISCONNECTED;
    port.nextLook = Clock::now() + kLookInterval;
    return false;
}

}  // namespace

extern "C" int16_t OPENCOM(int16_t number, int32_t baud, int16_t parity, int16_t dataBits,
                           int16_t stopBits, int16_t /*timeoutMs*/, int16_t /*bufferSize*/) {
    Port* port = portNumbered(number);
    if (port == nullptr) return 0;
    DCB check{};
    if (baud <= 0 || !setFraming(check, parity, dataBits, stopBits)) {
        closePort(*port);
        port->failure = baud <= 0 ? RS232_RATE_REFUSED : RS232_SETTING_REFUSED;
        return 0;
    }
    const PortDevice device = portDevice(number);
    port->codes = {baud, parity, dataBits, stopBits};
    // The same port still open: new settings on it, since a close would drop DTR and RTS and
    // discard what the driver has received since the last read.
    if (port->handle != INVALID_HANDLE_VALUE && port->stableName == device.name &&
        isStillThere(port->handle)) {
        port->failure = configure(port->handle, port->codes);
    } else {
        closePort(*port);
        port->failure =
            device.name.empty() ? std::int16_t{RS232_NO_DEVICE} : openDevice(*port, device.name);
    }
    if (port->failure != RS232_OK) {
        closePort(*port);
        return 0;
    }
    port->wanted = true;
    port->device = device.description;
    port->stableName = device.name;
    return number;
}

extern "C" int32_t RS232_READ(int16_t number, uint8_t* buffer, int32_t size) {
    Port* port = portNumbered(number);
    if (port == nullptr || !port->wanted || buffer == nullptr || size <= 0) return 0;
    if (port->handle == INVALID_HANDLE_VALUE) lookForDevice(*port);
    const auto wanted = static_cast<std::size_t>(size);
    std::size_t copied = 0;
    while (copied < wanted && port->handle != INVALID_HANDLE_VALUE &&
           (port->next < port->end || refill(*port))) {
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
    if (buffer != nullptr && size > 0) {
        const std::size_t copied = std::min(path.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, path.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int32_t>(path.size());
}

extern "C" int16_t RS232_ERROR(int16_t number) {
    const Port* port = portNumbered(number);
    return port == nullptr ? std::int16_t{RS232_NO_DEVICE} : port->failure;
}

extern "C" int16_t RS232_STATE(int16_t number) {
    const Port* port = portNumbered(number);
    if (port == nullptr || !port->wanted) return RS232_CLOSED;
    return port->handle != INVALID_HANDLE_VALUE ? RS232_OPEN : RS232_GONE;
}
