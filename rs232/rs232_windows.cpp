// SPDX-License-Identifier: GPL-3.0-or-later
// What the library does with a port on Windows, on the Win32 communications API: opening,
// setting up, looking for, reading and closing its COM port.
#include "rs232.h"

#include <windows.h>

#include "device_windows.h"
#include "line_settings_windows.h"
#include "port_table.h"

namespace {

using namespace rs232;
// Asked of the driver for bytes that wait between two reads; it may keep a size of its own.
constexpr DWORD kReceiveQueueBytes = 65536;

}  // namespace

void rs232::closeDevice(Port& port) {
    // The driver drops DTR and RTS as the handle closes.
    if (port.handle != INVALID_HANDLE_VALUE) CloseHandle(port.handle);
    port.handle = INVALID_HANDLE_VALUE;
    if (port.reopening) port.reopening->abandon();
    port.reopening.reset();
    port.next = port.end = 0;
}

namespace {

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

// Sets up the port's newly opened handle with the port's settings; RS232_OK, or why not: the
// open's failure, or the settings' (then the handle is closed).
std::int16_t takeOpened(Port& port, const OpenResult& opened) {
    const HANDLE handle = opened.handle;
    if (handle == INVALID_HANDLE_VALUE) return opened.failure;
    SetupComm(handle, kReceiveQueueBytes, 0);  // a recommendation: its failure changes nothing
    if (const std::int16_t failure = configure(handle, port.codes); failure != RS232_OK) {
        CloseHandle(handle);
        return failure;
    }
    port.handle = handle;
    return RS232_OK;
}

}  // namespace

// A port whose device has gone: opens it again once the same port is back. The open runs on
// a thread of its own and is taken at a later look, so that a read never waits for a driver.
void rs232::lookForDevice(Port& port) {
    if (!isPresent(port.stableName)) {
        closeDevice(port);  // an open under way is of a port no longer there
        port.refusedUntilUnplugged = false;
        port.failure = RS232_DISCONNECTED;
        return;
    }
    if (port.refusedUntilUnplugged) return;
    if (!port.reopening && !(port.reopening = startOpen(port.stableName))) return;
    const std::optional<OpenResult> opened = port.reopening->wait(std::chrono::milliseconds(0));
    if (!opened) return;
    port.reopening.reset();
    port.failure = takeOpened(port, *opened);
    // Listed but not yet answering, as a driver may be for a moment while its device arrives,
    // or a Bluetooth device not yet in range: still the device that went away.
    if (port.failure == RS232_NO_DEVICE || port.failure == RS232_NOT_A_SERIAL_PORT ||
        port.failure == RS232_NO_ANSWER)
        port.failure = RS232_DISCONNECTED;
    port.refusedUntilUnplugged =
        port.failure == RS232_SETTING_REFUSED || port.failure == RS232_RATE_REFUSED;
}

// Refills the chunk from the device; false when nothing is waiting or the device has gone.
bool rs232::refill(Port& port) {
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
    loseDevice(port, RS232_DISCONNECTED);
    return false;
}

bool rs232::framingPossible(std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits) {
    DCB check{};
    return setFraming(check, parity, dataBits, stopBits);
}

// A port is found again by its name, which its handle does not tell.
bool rs232::isStillOpenOn(const Port& port, const PortDevice& device) {
    return port.handle != INVALID_HANDLE_VALUE && port.stableName == device.stableName &&
           isStillThere(port.handle);
}

std::int16_t rs232::applySettings(Port& port) { return configure(port.handle, port.codes); }

std::int16_t rs232::openOn(Port& port, const PortDevice& device) {
    return takeOpened(port, openExclusive(device.name));
}
