// SPDX-License-Identifier: GPL-3.0-or-later
// The COM ports Windows has now: those listed under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, where
// each port's driver enters it while its device is there, with the names Device Manager shows.
#pragma once

#include <string>
#include <vector>

namespace rs232 {

struct SerialPort {
    std::string name;          // "COM12"
    std::string friendlyName;  // "USB-SERIAL CH340 (COM12)"; empty when SetupAPI gives none
    std::string instanceId;    // its device's, "FTDIBUS\VID_0403+PID_6001+A1B2C3\0000"; or empty
};

// The present ports, in no particular order, with what SetupAPI tells of their devices (it
// walks every port device: some milliseconds).
std::vector<SerialPort> serialPorts();

// The entry of `ports` for the port called `name` ("COM12", in any case); nullptr when there is
// none or `name` is not a COM port's.
const SerialPort* listedAs(const std::vector<SerialPort>& ports, const std::string& name);

// True when SERIALCOMM lists the port called `name`, as listedAs tells (without SetupAPI's walk).
bool isListed(const std::string& name);

// What RS232_DEVICE tells of a port: its friendly name when that names the port, as Windows'
// do ("USB Serial Port (COM12)"), the name with the friendly one after it otherwise
// ("COM12 (Bluetooth link)"), or the name alone.
std::string describe(const SerialPort& port);

}  // namespace rs232
