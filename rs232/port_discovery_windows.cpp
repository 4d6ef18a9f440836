// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_discovery_windows.h"

#include <windows.h>
// After windows.h: these declare the GUIDs and the routines they use.
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "port_numbering_windows.h"
#include "wide_text_windows.h"

namespace rs232 {

using wide_text::utf8;

namespace {

// A REG_SZ value as read, up to its first NUL (the registry need not end it with one).
std::wstring textOf(const wchar_t* data, DWORD bytes) {
    // The registry counts bytes: "COM3" with its NUL is 10 bytes, so 5 characters, cut to 4 below.
    // Without a NUL, find gives npos and the whole text stays.
    std::wstring text(data, bytes / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// The ports SERIALCOMM lists, by name alone.
std::vector<SerialPort> listedPorts() {
    std::vector<SerialPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        wchar_t data[256];
        // RegEnumValueW overwrites both lengths, so they are set afresh for each value. The name's
        // length counts characters, the data's counts bytes.
        DWORD nameLength = 256, dataBytes = sizeof data, type = 0;
        const LSTATUS status = RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // A value that is too long for the buffers or is no string is passed over, and the listing
        // goes on.
        if (status == ERROR_SUCCESS && type == REG_SZ)
            ports.push_back({utf8(textOf(data, dataBytes)), {}, {}});
    }
    RegCloseKey(key);
    return ports;
}

// What SetupAPI tells of a port's device.
struct DeviceFacts {
    std::string friendlyName, instanceId;
};

std::string portNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // SetupDiOpenDevRegKey reports failure as INVALID_HANDLE_VALUE, not as a null key.
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t portName[64];
    DWORD bytes = sizeof portName, type = 0;
    const bool named =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(portName),
                         &bytes) == ERROR_SUCCESS &&
        type == REG_SZ;
    RegCloseKey(key);
    return named ? utf8(textOf(portName, bytes)) : std::string();
}

// The friendly name and instance id of each port device of `deviceClass` that is present, by
// its port number.
void addDevices(const GUID& deviceClass, std::map<unsigned, DeviceFacts>& facts) {
    const HDEVINFO devices = SetupDiGetClassDevsW(&deviceClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA device{};
    // SetupDiEnumDeviceInfo fails unless cbSize is set beforehand.
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const unsigned com = comNumberOf(portNameOf(devices, device));
        // The ports class holds printer ports too: "LPT1" gives 0, as does a device whose name
        // could not be read.
        if (com == 0) continue;
        // A second device with the same number shares this entry and replaces only the texts it
        // can supply.
        DeviceFacts& port = facts[com];
        wchar_t text[512];
        DWORD bytes = 0;
        if (SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                              reinterpret_cast<BYTE*>(text), sizeof text, &bytes))
            port.friendlyName = utf8(textOf(text, bytes));
        // This call takes the buffer's size in characters (512), the one above in bytes (sizeof
        // text).
        if (DWORD length = 0;
            SetupDiGetDeviceInstanceIdW(devices, &device, text, 512, &length) && length > 0)
            port.instanceId = utf8(std::wstring_view(text));  // up to its NUL
    }
    SetupDiDestroyDeviceInfoList(devices);
}

}  // namespace

std::vector<SerialPort> serialPorts() {
    std::map<unsigned, DeviceFacts> devices;
    addDevices(GUID_DEVCLASS_PORTS, devices);
    addDevices(GUID_DEVCLASS_MODEM, devices);  // some USB CDC adapters, Bluetooth modems
    // SERIALCOMM alone decides which ports exist. A device it does not list is left out, and a
    // listed port without a matching device keeps its empty friendly name and instance id.
    std::vector<SerialPort> ports = listedPorts();
    for (SerialPort& port : ports)
        if (const auto found = devices.find(comNumberOf(port.name)); found != devices.end()) {
            port.friendlyName = found->second.friendlyName;
            port.instanceId = found->second.instanceId;
        }
    return ports;
}

const SerialPort* listedAs(const std::vector<SerialPort>& ports, const std::string& name) {
    const unsigned com = comNumberOf(name);
    if (com == 0) return nullptr;
    // Comparing numbers instead of text lets "com12" find "COM12". The pointer returned leads into
    // `ports` and holds only while that vector lives unchanged.
    const auto listed = std::ranges::find_if(
        ports, [&](const SerialPort& port) { return comNumberOf(port.name) == com; });
    return listed == ports.end() ? nullptr : &*listed;
}

// The temporary list lasts until the end of this expression, long enough for the null test; the
// pointer itself must not be kept.
bool isListed(const std::string& name) { return listedAs(listedPorts(), name) != nullptr; }

std::string describe(const SerialPort& port) {
    if (port.friendlyName.empty()) return port.name;
    // The parentheses are part of the search so that COM1 is not found in "USB Serial Port
    // (COM12)".
    if (port.friendlyName.find("(" + port.name + ")") != std::string::npos)
        return port.friendlyName;
    return port.name + " (" + port.friendlyName + ")";
}

}  // namespace rs232
