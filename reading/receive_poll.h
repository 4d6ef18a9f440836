// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "reader_window.h"
#include "serial_line.h"

namespace reading {

// Timer tick: while a port is in use, reads until nothing is waiting and appends what came,
// CR as CR LF, LF dropped, every other byte as it is; repaints once when a CR came. Where the
// library tells it, a port whose device has gone shows "COM CHYBA" with why, and "COM ZAPNUT"
// again once the library has it open again. The status tooltip counts what has come since the
// start and, after a silence, hints what to check (noteReception). The drain's end is told to
// the window with the clocks' stamp (receivedTickEnded), and a device lost or back as a
// reception event.
void pollReceived(ReaderState& state, SerialLine& line, ReaderWindow& window);

// Reads from `port` until nothing is waiting and appends it as the tick does; nothing for 0.
// Returns how many bytes it read.
std::size_t drainReceived(std::int16_t port, SerialLine& line, ReaderWindow& window);

}  // namespace reading
