// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_windows.h"

#include <string_view>
#include <vector>

#include "port_discovery_windows.h"
#include "port_numbering_windows.h"
#include "rs232.h"
#include "wide_text_windows.h"

namespace rs232 {

using wide_text::utf8;
using wide_text::wide;

namespace {

// A folder can't be opened as a file at all: Windows calls that "access denied" too.
bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string environmentValue(const std::string& name) {
    const std::wstring variable = wide(name);
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(variable.c_str(), value, 1024);
    if (length == 0 || length >= 1024) return {};
    return utf8(std::wstring_view(value, length));
}

// The reason for a failed CreateFile of `path`. Windows opens a COM port exclusively and
// answers a second open with "access denied": for a COM port that means another program holds
// it. A lock violation is how Wine reports a port that a Linux program holds.
std::int16_t openFailure(DWORD error, const std::wstring& path, bool comPort) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_NOT_READY: return RS232_NO_DEVICE;
        case ERROR_ACCESS_DENIED:
            if (comPort) return RS232_BUSY;
            return isFolder(path) ? RS232_NOT_A_SERIAL_PORT : RS232_NO_PERMISSION;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY: return RS232_BUSY;
        case ERROR_SEM_TIMEOUT: return RS232_NO_ANSWER;  // a driver that gave up on its device
        default: return RS232_SYSTEM_ERROR;
    }
}

// "\\.\COM12" is the port "COM12"; other names stay as they are.
std::string portName(std::string name) {
    constexpr std::string_view kDevicePrefix = "\\\\.\\";
    if (name.starts_with(kDevicePrefix) && comNumberOf(name.substr(kDevicePrefix.size())) != 0)
        name.erase(0, kDevicePrefix.size());
    return name;
}

// The port RS232_COM<n> names, "COM12" or a device path; empty when it names none.
std::string mappedName(std::int16_t port) {
    return portName(environmentValue("RS232_COM" + std::to_string(port)));
}

}  // namespace

// RS232_COM<n> names a COM port ("COM12") or a device path such as \\.\CNCA0; otherwise the
// number rule gives a COM port among those present now. A port is found again by its name.
PortDevice portDevice(std::int16_t port, const std::vector<SerialPort>& ports) {
    if (const std::string mapped = mappedName(port); !mapped.empty())
        return {mapped, mapped, mapped};
    std::vector<ListedPort> present;
    for (const SerialPort& listed : ports)
        present.push_back({comNumberOf(listed.name), classOfDevice(listed.instanceId).rank});
    const std::string name = "COM" + std::to_string(comNumberFor(port, present));
    const SerialPort* listed = listedAs(ports, name);
    return listed == nullptr ? PortDevice{} : PortDevice{name, name, describe(*listed)};
}

// A port that RS232_COM<n> names needs no walk of the ports.
PortDevice portDevice(std::int16_t port) {
    return portDevice(port, mappedName(port).empty() ? serialPorts() : std::vector<SerialPort>{});
}

int kindOfPort(const std::string& name, const std::vector<SerialPort>& ports) {
    if (name.empty()) return RS232_KIND_NONE;
    if (comNumberOf(name) == 0) return RS232_KIND_OTHER;
    const SerialPort* listed = listedAs(ports, name);
    return listed == nullptr ? RS232_KIND_ABSENT : classOfDevice(listed->instanceId).kind;
}

bool isPresent(const std::string& name) { return comNumberOf(name) == 0 || isListed(name); }

namespace {

OpenResult openPort(const std::string& name) {
    const bool comPort = comNumberOf(name) != 0;
    const std::wstring path = comPort ? L"\\\\.\\" + wide(name) : wide(name);
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {handle, openFailure(GetLastError(), path, comPort)};
    DCB state{};
    state.DCBlength = sizeof state;
    if (GetFileType(handle) != FILE_TYPE_CHAR || !GetCommState(handle, &state)) {
        CloseHandle(handle);
        return {INVALID_HANDLE_VALUE, RS232_NOT_A_SERIAL_PORT};
    }
    return {handle, RS232_OK};
}

}  // namespace

OpenResult openExclusive(const std::string& name) {
    return openWithin([name] { return openPort(name); }, kOpenBudget);
}

std::shared_ptr<OpenAttempt> startOpen(const std::string& name) {
    return OpenAttempt::start([name] { return openPort(name); });
}

bool isStillThere(HANDLE handle) {
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(handle, &errors, &status) != 0;
}

}  // namespace rs232
