// SPDX-License-Identifier: GPL-3.0-or-later
// The open device of a port, on Windows: the handle of its COM port.
#pragma once

#include <windows.h>

namespace rs232 {

struct OpenDevice {
    HANDLE handle = INVALID_HANDLE_VALUE;  // while closed or gone
    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
};

}  // namespace rs232
