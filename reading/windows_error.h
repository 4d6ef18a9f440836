// Windows' error codes as the errno values the reading logic tells a user about.
#pragma once

namespace reading {

// Sets errno for GetLastError()'s code.
void setErrnoFromLastError();

}  // namespace reading
