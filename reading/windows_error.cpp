// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_error.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

namespace reading {

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, not in mingw's headers

}  // namespace

void setErrnoFromLastError() {
    // Read before any other system call, since a later one may replace the thread's last error.
    switch (GetLastError()) {
        case ERROR_ACCESS_DENIED: errno = EACCES; break;
        case ERROR_WRITE_PROTECT: errno = EROFS; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
        case kDiskQuotaExceeded: errno = EDQUOT; break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: errno = EWOULDBLOCK; break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT: errno = ENOMEM; break;
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED: errno = EOPNOTSUPP; break;
        // A code with no case above reaches the user as a disk error, the text that EIO has.
        default: errno = EIO; break;
    }
}

bool failWithLastError() {
    setErrnoFromLastError();
    return false;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int descriptorFor(HANDLE file, int flags) {
    // On success the descriptor owns the handle, so closing the descriptor closes both; on failure
    // the handle is closed here, so the caller must not use or close it either way.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (fd < 0) {
        CloseHandle(file);
        errno = EMFILE;
    }
    return fd;
}

bool setLength(HANDLE file, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    // Sets the end by value and leaves the file position where it is, where SetEndOfFile would cut
    // at that position.
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    return SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end) != 0;
}

}  // namespace reading
