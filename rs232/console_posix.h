// SPDX-License-Identifier: GPL-3.0-or-later
// The terminals that are not the line's to take: the one the program was started from and the
// system console. Reading one would take what is typed there, and its settings are the user's.
#pragma once

namespace rs232 {

// True when `fd` is the program's own controlling terminal (also when opened as /dev/tty),
// /dev/console, a virtual console, or a port the kernel writes its console to.
bool isConsoleOrOwnTerminal(int fd);

}  // namespace rs232
