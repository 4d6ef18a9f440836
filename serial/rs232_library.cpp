#include "rs232_library.h"

#include <dlfcn.h>

namespace serial {

namespace {

template <typename Routine>
Routine resolve(void* handle, const char* name) {
    return handle == nullptr ? nullptr : reinterpret_cast<Routine>(dlsym(handle, name));
}

}  // namespace

Rs232Library::Rs232Library(std::string fileName) : fileName_(std::move(fileName)) {}

Rs232Library::~Rs232Library() {
    if (handle_ != nullptr) dlclose(handle_);
}

void Rs232Library::loadOnce() {
    if (loadTried_) return;
    loadTried_ = true;
    handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    openCom_ = resolve<OpenCom>(handle_, "OPENCOM");
    readByte_ = resolve<ReadByte>(handle_, "READBYTE");
    closeCom_ = resolve<CloseCom>(handle_, "CLOSECOM");
    // A library without all three routines is not used at all: a port it opened might not
    // close again.
    if (openCom_ == nullptr || readByte_ == nullptr || closeCom_ == nullptr) {
        openCom_ = nullptr;
        readByte_ = nullptr;
        closeCom_ = nullptr;
    }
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

void Rs232Library::closeCom(std::int16_t port) {
    loadOnce();
    if (closeCom_ != nullptr) closeCom_(port);
}

}  // namespace serial
