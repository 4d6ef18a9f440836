// The serial library's routines as the reading logic calls them.
#pragma once

#include <cstdint>

namespace reading {

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // OPENCOM: 0 when the port could not be opened with these settings.
    virtual std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                                 std::int16_t dataBits, std::int16_t stopBits,
                                 std::int16_t timeoutMs, std::int16_t bufferSize) = 0;
    // READBYTE: the oldest received byte, 0 to 255, or -1 when none is waiting.
    virtual std::int16_t readByte(std::int16_t port) = 0;
    // CLOSECOM: also for port 0 and for a port already closed.
    virtual void closeCom(std::int16_t port) = 0;
};

}  // namespace reading
