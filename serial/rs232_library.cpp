// SPDX-License-Identifier: GPL-3.0-or-later
#include "rs232_library.h"

#include <algorithm>

#include "library_loader.h"

namespace serial {

namespace {

// Forwards each call of the line to a routine of a library loaded at run time. Every public call
// goes through loadOnce first, which opens the library and fills the routine pointers the calls
// share, then tests its pointer: null leads to a substitute answer or no action, otherwise the
// result is turned into the reader's types. A null handle resolves to null pointers, so a failed
// load and a missing routine take the same path. The pointers hold only while the handle is open,
// which is until the destructor.
template <typename Routine>
Routine resolve(void* handle, const char* name) {
    return handle == nullptr ? nullptr : reinterpret_cast<Routine>(findRoutine(handle, name));
}

}  // namespace

Rs232Library::Rs232Library(std::string fileName) : fileName_(std::move(fileName)) {}

Rs232Library::~Rs232Library() {
    // The handle is kept even when loadOnce refuses the library for a missing routine, so it is
    // closed here in that case too.
    if (handle_ != nullptr) closeLibrary(handle_);
}

void Rs232Library::loadOnce() {
    if (loadTried_) return;
    // Set before the load, so a failed one is not tried again by later calls on this object.
    loadTried_ = true;
    handle_ = openLibrary(fileName_);
    openCom_ = resolve<OpenCom>(handle_, "OPENCOM");
    readByte_ = resolve<ReadByte>(handle_, "READBYTE");
    closeCom_ = resolve<CloseCom>(handle_, "CLOSECOM");
    // A library without all three routines is not used at all: a port it opened might not
    // close again.
    if (openCom_ == nullptr || readByte_ == nullptr || closeCom_ == nullptr) {
        openCom_ = nullptr;
        readByte_ = nullptr;
        closeCom_ = nullptr;
        // Leaving here keeps the extension pointers null as well, so a library with OPENCOM but no
        // CLOSECOM is not asked about its ports either.
        return;
    }
    // The extension is optional: another build of the library may have only the three.
    readBytes_ = resolve<ReadBytes>(handle_, "RS232_READ");
    deviceOf_ = resolve<DeviceOf>(handle_, "RS232_DEVICE");
    lastError_ = resolve<LastError>(handle_, "RS232_ERROR");
    state_ = resolve<State>(handle_, "RS232_STATE");
    adapter_ = resolve<Adapter>(handle_, "RS232_ADAPTER");
    holder_ = resolve<Holder>(handle_, "RS232_HOLDER");
}

std::int16_t Rs232Library::openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                                   std::int16_t dataBits, std::int16_t stopBits,
                                   std::int16_t timeoutMs, std::int16_t bufferSize) {
    loadOnce();
    if (openCom_ == nullptr) return 0;
    return openCom_(port, baud, parity, dataBits, stopBits, timeoutMs, bufferSize);
}

std::int16_t Rs232Library::readByte(std::int16_t port) {
    loadOnce();
    return readByte_ == nullptr ? -1 : readByte_(port);
}

std::size_t Rs232Library::readBytes(std::int16_t port, unsigned char* buffer, std::size_t size) {
    loadOnce();
    if (readBytes_ == nullptr) return SerialLine::readBytes(port, buffer, size);
    // The routine counts in 32 bits: a size of 5,000,000,000 is asked for as 2,147,483,647, where
    // a plain cast would give 705,032,704.
    const auto asked = static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX));
    // A negative result becomes 0 instead of a huge size_t, and one above what was asked is cut to
    // it, so the returned count stays within the buffer.
    return static_cast<std::size_t>(std::clamp(readBytes_(port, buffer, asked), 0, asked));
}

void Rs232Library::closeCom(std::int16_t port) {
    loadOnce();
    if (closeCom_ != nullptr) closeCom_(port);
}

std::optional<std::string> Rs232Library::deviceOf(std::int16_t port) {
    loadOnce();
    if (deviceOf_ == nullptr) return std::nullopt;
    char path[4096];
    const std::int32_t length = deviceOf_(port, path, sizeof path);
    // nullopt above means the library can't tell, an empty string that it gave no usable path. A
    // length of 4095 still fits with its closing NUL; 4096 gives the empty string rather than a
    // cut path.
    return length > 0 && static_cast<std::size_t>(length) < sizeof path ? std::string(path) : "";
}

reading::LineFailure Rs232Library::lastFailure(std::int16_t port) {
    using reading::LineFailure;
    loadOnce();
    if (lastError_ == nullptr) return LineFailure::Unknown;
    switch (lastError_(port)) {
        case RS232_NO_DEVICE: return LineFailure::NoDevice;
        case RS232_NO_PERMISSION: return LineFailure::NoPermission;
        case RS232_BUSY: return LineFailure::Busy;
        case RS232_NOT_A_SERIAL_PORT: return LineFailure::NotASerialPort;
        case RS232_SETTING_REFUSED: return LineFailure::SettingRefused;
        case RS232_RATE_REFUSED: return LineFailure::RateRefused;
        case RS232_DISCONNECTED: return LineFailure::Disconnected;
        case RS232_SYSTEM_ERROR: return LineFailure::SystemError;
        case RS232_CONSOLE: return LineFailure::Console;
        case RS232_ENDED: return LineFailure::Ended;
        case RS232_NO_ANSWER: return LineFailure::NoAnswer;
        default: return LineFailure::Unknown;
    }
}

reading::PortState Rs232Library::portState(std::int16_t port) {
    using reading::PortState;
    loadOnce();
    if (state_ == nullptr) return PortState::Unknown;
    switch (state_(port)) {
        case RS232_CLOSED: return PortState::Closed;
        case RS232_OPEN: return PortState::Open;
        case RS232_GONE: return PortState::Gone;
        default: return PortState::Unknown;
    }
}

std::optional<reading::DeviceIdentity> Rs232Library::identityOf(std::int16_t port) {
    using Kind = reading::DeviceIdentity::Kind;
    loadOnce();
    if (adapter_ == nullptr) return std::nullopt;
    // Starts empty, so that a USB adapter for which the routine writes no name gets an empty one;
    // the other kinds don't use it.
    char name[256] = "";
    switch (adapter_(port, name, sizeof name)) {
        case RS232_KIND_NONE: return reading::DeviceIdentity{Kind::NoDevice, {}};
        case RS232_KIND_ABSENT: return reading::DeviceIdentity{Kind::Absent, {}};
        case RS232_KIND_BUILT_IN: return reading::DeviceIdentity{Kind::BuiltIn, {}};
        case RS232_KIND_USB: return reading::DeviceIdentity{Kind::Usb, name};
        case RS232_KIND_BLUETOOTH: return reading::DeviceIdentity{Kind::Bluetooth, {}};
        case RS232_KIND_MANAGEMENT: return reading::DeviceIdentity{Kind::Management, {}};
        default: return reading::DeviceIdentity{Kind::Other, {}};
    }
}

std::optional<reading::PortHolder> Rs232Library::holderOf(std::int16_t port) {
    loadOnce();
    if (holder_ == nullptr) return std::nullopt;
    char program[64] = "";
    const std::int32_t pid = holder_(port, program, sizeof program);
    if (pid <= 0) return std::nullopt;
    return reading::PortHolder{pid, program};
}

}  // namespace serial
