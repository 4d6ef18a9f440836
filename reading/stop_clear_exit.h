// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reader_window.h"
#include "serial_line.h"

namespace reading {

// Stop button: takes into the text what has arrived and not yet been read, as a tick would,
// then closes the port and shows "COM VYPNUT"; portNumber stays, so the poll keeps asking the
// closed port, which has nothing; the status tooltip is cleared and stays so. When what it
// takes in fills the text, the window stops the reading there (closeReading) and says why in
// the tooltip: the port is not closed a second time, and the reason stays.
void stopReading(ReaderState& state, SerialLine& line, ReaderWindow& window);

// Closes the port and shows "COM VYPNUT" without reading what is waiting, and ends the
// reception (state.reception.active), telling the window it stopped: also for when nothing
// more can be held.
void closeReading(ReaderState& state, SerialLine& line, ReaderWindow& window);

// Clear button: empties the received text only.
void clearText(ReaderWindow& window);

// Exit button: closes the port and ends the program at once.
void exitProgram(const ReaderState& state, SerialLine& line, ReaderWindow& window);

// The window is closing (the user or the system, not the exit button): closes the port.
void windowClosing(const ReaderState& state, SerialLine& line);

}  // namespace reading
