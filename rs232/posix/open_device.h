// SPDX-License-Identifier: GPL-3.0-or-later
// The open device of a port, on Linux: its file descriptor, and what tells it from another
// device that later appears under the same name.
#pragma once

#include "device_identity_posix.h"

namespace rs232 {

struct OpenDevice {
    int fd = -1;              // -1 while closed or gone
    DeviceIdentity identity;  // how it is told from another device under its name
    bool isOpen() const { return fd >= 0; }
};

}  // namespace rs232
