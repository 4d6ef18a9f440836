// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reader_window.h"
#include "serial_line.h"

namespace reading {

// What OPENCOM is given besides the settings.
inline constexpr std::int16_t kOpenTimeoutMs = 100;

// Start button: opens the port that the settings texts name. Leaves state.portNumber at that
// port and shows "COM ZAPNUT", or at 0 with "COM CHYBA" when the open failed, the port reads
// as 0 or a number does not fit (then nothing is called). Closes no earlier port. A start that
// opened its port is told to the window with a byte's time at its settings.
void startConnection(ReaderState& state, SerialLine& line, ReaderWindow& window);

}  // namespace reading
