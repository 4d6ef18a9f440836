// SPDX-License-Identifier: GPL-3.0-or-later
// What happens before the window: the command line, and a display to show it on.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>

namespace app {

// --inputs (first) opens the inputs window beside the program's window, at start.
bool asksForInputs(int argc, char* argv[]);

// --help and --version print a usage or the version and licence to standard output (on Windows
// the console of cmd.exe that started it); --data-folder=documents makes the user's Documents
// the current folder, where DATA.TXT goes; any other argument is an error with a one-line usage
// on standard error. Gives the exit status for those, nothing when the program is to open its
// window.
std::optional<int> answerCommandLine(int argc, char* argv[]);

// Before any thread starts: every thread allocates from the one heap, with no range of addresses
// kept for each.
void keepMallocToOneArena();

// Where the address space is limited (`ulimit -v`) below what the window needs, says so in one
// line on standard error and gives the exit status; nothing when there is enough. Qt's painting
// waits for threads that can't start in too small a space, and would hang.
std::optional<int> refuseShortAddressSpace();

// The application on its display, with Qt's thread pool kept to one thread. When there is no
// display to open (DISPLAY unset, or an X server that refuses), it says so in one line on standard
// error and ends the program with status 1, without returning: Qt gives up on the display inside
// QApplication's constructor.
std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[]);

}  // namespace app
