// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the COM port behind a port number.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "open_attempt_windows.h"
#include "port_device.h"
#include "port_discovery_windows.h"

namespace rs232 {

// True while the port called `name` is there to be opened: SERIALCOMM lists a COM port while
// its device is plugged in; a name of another form is taken to be there (the open tells).
bool isPresent(const std::string& name);

// portDevice(port) among the `ports` listed now.
PortDevice portDevice(std::int16_t port, const std::vector<SerialPort>& ports);

// What the port called `name` is among the `ports` listed now, one of the RS232_KIND_* of
// rs232.h: a COM port by its device's enumerator, ABSENT when it is not listed; another name is
// OTHER.
int kindOfPort(const std::string& name, const std::vector<SerialPort>& ports);

// How long an open may take before it is given up: long enough for a Bluetooth device that is
// on and in range, short of the 5 seconds after which Windows calls a window not responding.
inline constexpr std::chrono::milliseconds kOpenBudget{4000};

// Opens the port called `name` ("COM12" as \\.\COM12, which reaches every COM number) for
// reading only and exclusively, as Windows opens every COM port, waiting up to kOpenBudget.
OpenResult openExclusive(const std::string& name);

// The same open without waiting for it, for a look that must not wait.
std::shared_ptr<OpenAttempt> startOpen(const std::string& name);

// True while the driver still answers for the open `handle`: it fails once the device is gone.
bool isStillThere(HANDLE handle);

}  // namespace rs232
