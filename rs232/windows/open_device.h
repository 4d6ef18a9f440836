// SPDX-License-Identifier: GPL-3.0-or-later
// The open device of a port, on Windows: the handle of its COM port.
#pragma once

#include <windows.h>

#include <memory>

#include "open_attempt_windows.h"

namespace rs232 {

struct OpenDevice {
    HANDLE handle = INVALID_HANDLE_VALUE;  // while closed or gone
    // While gone: the open under way of the port come back, which a look must not wait for.
    std::shared_ptr<OpenAttempt> reopening;
    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
};

}  // namespace rs232
