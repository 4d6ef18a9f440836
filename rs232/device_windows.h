// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the COM port behind a port number.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "port_device.h"

namespace rs232 {

// True while the port called `name` is there to be opened: SERIALCOMM lists a COM port while
// its device is plugged in; a name of another form is taken to be there (the open tells).
bool isPresent(const std::string& name);

// Opens the port called `name` ("COM12" as \\.\COM12, which reaches every COM number) for
// reading only and exclusively, as Windows opens every COM port. INVALID_HANDLE_VALUE when that
// fails, with `failure` set to the RS232_* reason.
HANDLE openExclusive(const std::string& name, std::int16_t& failure);

// True while the driver still answers for the open `handle`: it fails once the device is gone.
bool isStillThere(HANDLE handle);

}  // namespace rs232
