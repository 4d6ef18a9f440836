// SPDX-License-Identifier: GPL-3.0-or-later
// The line's settings as the library found them, put back when it lets the line go, as
// terminal programs do: the next program (or a shell on the port) gets the line it had.
// Kept apart because it needs the kernel's termios2, which keeps any rate as a number.
#pragma once

namespace rs232 {

// Remembers the settings of the just opened `fd`.
void rememberLine(int fd);

// Puts back what rememberLine saw on `fd`, without discarding what has arrived, and forgets it.
// Nothing for a line it does not know, or one whose device has gone.
void restoreLine(int fd);

}  // namespace rs232
