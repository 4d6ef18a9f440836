// SPDX-License-Identifier: GPL-3.0-or-later
// Where the command line's answers go.
#pragma once

namespace app {

// On Windows a windowed program has no console: typed into cmd.exe, its --help and --version
// would print nothing. Its standard output and error that lead nowhere are pointed at the
// console of the program that started it, where there is one; output already sent to a pipe or
// a file stays there. On Linux the output is always where the shell put it.
void useParentConsole();

}  // namespace app
