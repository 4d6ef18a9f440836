// Windows' error codes as the errno values the reading logic tells a user about.
#pragma once

#include <windows.h>

namespace reading {

// Sets errno for GetLastError()'s code.
void setErrnoFromLastError();
// The same, returning false, for a system call that failed.
bool failWithLastError();

// The Windows handle under the C runtime's descriptor `fd`.
HANDLE handleOf(int fd);

}  // namespace reading
