// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' error codes as the errno values the reading logic tells a user about.
#pragma once

#include <windows.h>

#include <cstdint>

namespace reading {

// Sets errno for GetLastError()'s code.
void setErrnoFromLastError();
// The same, returning false, for a system call that failed.
bool failWithLastError();

// The Windows handle under the C runtime's descriptor `fd`.
HANDLE handleOf(int fd);
// A C runtime descriptor that owns `file`, opened with `flags` (_O_APPEND, ...); -1 with errno
// EMFILE, and the handle closed, when the runtime has no descriptor left.
int descriptorFor(HANDLE file, int flags);

// Sets the file's end to `length`, cutting it back or growing it; false, with GetLastError's
// code, when it can't.
bool setLength(HANDLE file, std::uint64_t length);

}  // namespace reading
