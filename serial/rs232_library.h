// SPDX-License-Identifier: GPL-3.0-or-later
// The serial library, librs232.so or RS232.dll, loaded by name at the first call of one of its
// routines.
#pragma once

#include <string>

#include "library_loader.h"
#include "rs232.h"
#include "serial_line.h"

namespace serial {

class Rs232Library final : public reading::SerialLine {
public:
    // `fileName` is found as library_loader.h says: on Linux on the loader's ordinary search
    // path, on Windows in the program's own folder only.
    explicit Rs232Library(std::string fileName = kRs232FileName);
    ~Rs232Library() override;
    Rs232Library(const Rs232Library&) = delete;
    Rs232Library& operator=(const Rs232Library&) = delete;

    // Without the library, or when it lacks one of the three routines: 0, -1 and nothing, as
    // for a port that won't open.
    std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                         std::int16_t dataBits, std::int16_t stopBits, std::int16_t timeoutMs,
                         std::int16_t bufferSize) override;
    std::int16_t readByte(std::int16_t port) override;
    std::size_t readBytes(std::int16_t port, unsigned char* buffer, std::size_t size) override;
    void closeCom(std::int16_t port) override;

    // Through the library's own extension where it has it; "not known" otherwise.
    std::optional<std::string> deviceOf(std::int16_t port) override;
    reading::LineFailure lastFailure(std::int16_t port) override;
    reading::PortState portState(std::int16_t port) override;
    std::optional<reading::DeviceIdentity> identityOf(std::int16_t port) override;
    std::optional<reading::PortHolder> holderOf(std::int16_t port) override;

private:
    // The routines' types as the library's own header declares them.
    using OpenCom = decltype(&OPENCOM);
    using ReadByte = decltype(&READBYTE);
    using CloseCom = decltype(&CLOSECOM);
    using ReadBytes = decltype(&RS232_READ);
    using DeviceOf = decltype(&RS232_DEVICE);
    using LastError = decltype(&RS232_ERROR);
    using State = decltype(&RS232_STATE);
    using Adapter = decltype(&RS232_ADAPTER);
    using Holder = decltype(&RS232_HOLDER);

    void loadOnce();

    std::string fileName_;
    bool loadTried_ = false;
    void* handle_ = nullptr;
    OpenCom openCom_ = nullptr;
    ReadByte readByte_ = nullptr;
    CloseCom closeCom_ = nullptr;
    ReadBytes readBytes_ = nullptr;
    DeviceOf deviceOf_ = nullptr;
    LastError lastError_ = nullptr;
    State state_ = nullptr;
    Adapter adapter_ = nullptr;
    Holder holder_ = nullptr;
};

}  // namespace serial
