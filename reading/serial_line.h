// SPDX-License-Identifier: GPL-3.0-or-later
// The serial library's routines as the reading logic calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace reading {

// Why a port could not be opened, or was lost; Unknown when the library does not say.
enum class LineFailure {
    Unknown,
    NoDevice,
    NoPermission,
    Busy,
    NotASerialPort,
    SettingRefused,
    RateRefused,
    Disconnected,
    SystemError,
    Console,  // the program's own terminal or the system console
    Ended,    // a pseudo-terminal whose other side closed, which does not come back
    NoAnswer  // the port did not open in time, as a Bluetooth port's whose device is away
};

// Unknown when the library does not say.
enum class PortState { Unknown, Closed, Open, Gone };

// What the device behind a port is, for the user to recognise it.
struct DeviceIdentity {
    enum class Kind {
        NoDevice,
        Absent,
        Other,
        BuiltIn,
        Usb,
        Bluetooth,  // a Bluetooth serial port: no cable, and its open waits for the device
        Management  // a PC's management console, Intel AMT's Serial-over-LAN: no cable
    } kind = Kind::Other;
    std::string name;  // a USB adapter's product and maker: "FT232R USB UART (FTDI)"
};

// Another program that has a port's device open.
struct PortHolder {
    std::int32_t pid = 0;
    std::string program;  // empty when it can't be told
};

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // OPENCOM: 0 when the port could not be opened with these settings.
    virtual std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                                 std::int16_t dataBits, std::int16_t stopBits,
                                 std::int16_t timeoutMs, std::int16_t bufferSize) = 0;
    // READBYTE: the oldest received byte, 0 to 255, or -1 when none is waiting.
    virtual std::int16_t readByte(std::int16_t port) = 0;
    // What has arrived, oldest first, up to `size` bytes into `buffer`: how many, fewer than
    // `size` once nothing more is waiting. Byte by byte through readByte, unless the library
    // hands out many at once.
    virtual std::size_t readBytes(std::int16_t port, unsigned char* buffer, std::size_t size) {
        std::size_t count = 0;
        while (count < size) {
            const std::int16_t code = readByte(port);
            if (code == -1) break;
            if (code >= 0 && code <= 255) buffer[count++] = static_cast<unsigned char>(code);
        }
        return count;
    }
    // CLOSECOM: also for port 0 and for a port already closed.
    virtual void closeCom(std::int16_t port) = 0;

    // What a library may tell besides: the device a port stands for (empty when none; nothing
    // when it can't tell), why its last open failed, and whether its device has gone.
    virtual std::optional<std::string> deviceOf(std::int16_t /*port*/) { return std::nullopt; }
    virtual LineFailure lastFailure(std::int16_t /*port*/) { return LineFailure::Unknown; }
    virtual PortState portState(std::int16_t /*port*/) { return PortState::Unknown; }
    // What the port's device is, and who else holds it (nothing when none is seen); nothing
    // when the library can't tell. The holder is looked for through the whole system: not per
    // tick.
    virtual std::optional<DeviceIdentity> identityOf(std::int16_t /*port*/) { return std::nullopt; }
    virtual std::optional<PortHolder> holderOf(std::int16_t /*port*/) { return std::nullopt; }
};

}  // namespace reading
