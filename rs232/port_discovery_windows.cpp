// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_discovery_windows.h"

#include <windows.h>
// After windows.h: these declare the GUIDs and the routines they use.
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>

#include <algorithm>
#include <map>

#include "port_numbering_windows.h"
#include "wide_text_windows.h"

namespace rs232 {

using wide_text::utf8;

namespace {

// A REG_SZ value as read, up to its first NUL (the registry need not end it with one).
std::wstring textOf(const wchar_t* data, DWORD bytes) {
    std::wstring text(data, bytes / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        wchar_t data[256];
        DWORD nameLength = 256, dataBytes = sizeof data, type = 0;
        const LSTATUS status = RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS && type == REG_SZ)
            names.push_back(utf8(textOf(data, dataBytes)));
    }
    RegCloseKey(key);
    return names;
}

// The friendly name of each port device of `deviceClass` that is present, by its port name.
void addFriendlyNames(const GUID& deviceClass, std::map<unsigned, std::string>& names) {
    const HDEVINFO devices = SetupDiGetClassDevsW(&deviceClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key =
            SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        wchar_t portName[64];
        DWORD bytes = sizeof portName, type = 0;
        const bool named =
            RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(portName),
                             &bytes) == ERROR_SUCCESS &&
            type == REG_SZ;
        RegCloseKey(key);
        wchar_t friendly[256];
        DWORD friendlyBytes = 0;
        if (named && SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME,
                                                       nullptr, reinterpret_cast<BYTE*>(friendly),
                                                       sizeof friendly, &friendlyBytes))
            if (const unsigned com = comNumberOf(utf8(textOf(portName, bytes))); com != 0)
                names[com] = utf8(textOf(friendly, friendlyBytes));
    }
    SetupDiDestroyDeviceInfoList(devices);
}

}  // namespace

std::vector<SerialPort> serialPorts(bool withNames) {
    std::map<unsigned, std::string> friendlyNames;
    if (withNames) {
        addFriendlyNames(GUID_DEVCLASS_PORTS, friendlyNames);
        addFriendlyNames(GUID_DEVCLASS_MODEM, friendlyNames);  // some USB CDC adapters
    }
    std::vector<SerialPort> ports;
    for (std::string& name : listedNames()) {
        const auto friendly = friendlyNames.find(comNumberOf(name));
        ports.push_back(
            {std::move(name), friendly == friendlyNames.end() ? std::string() : friendly->second});
    }
    return ports;
}

bool isListed(const std::string& name) {
    const unsigned com = comNumberOf(name);
    const std::vector<std::string> names = listedNames();
    return com != 0 && std::any_of(names.begin(), names.end(), [&](const std::string& listed) {
               return comNumberOf(listed) == com;
           });
}

std::string describe(const SerialPort& port) {
    if (port.friendlyName.empty()) return port.name;
    if (port.friendlyName.find("(" + port.name + ")") != std::string::npos)
        return port.friendlyName;
    return port.name + " (" + port.friendlyName + ")";
}

}  // namespace rs232
