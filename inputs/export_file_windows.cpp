// SPDX-License-Identifier: GPL-3.0-or-later
// Through the wide routines, as Windows names files in UTF-16, handed to the C runtime as a
// descriptor in binary mode, so that CR LF goes out as it is.
#include "export_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "wide_text_windows.h"
#include "windows_error.h"

namespace inputs::export_file {

namespace {

using wide_text::wide;

}  // namespace

int createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryNameBeside(path);
        const HANDLE file = CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const int fd = reading::descriptorFor(file, 0);
            if (fd >= 0) _setmode(fd, _O_BINARY);
            return fd;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    reading::setErrnoFromLastError();
    return -1;
}

bool syncAndClose(int fd) {
    const bool synced = FlushFileBuffers(reading::handleOf(fd)) || reading::failWithLastError();
    const int error = errno;
    const bool closed = _close(fd) == 0;
    if (!synced) errno = error;
    return synced && closed;
}

// NTFS journals the rename; write-through waits for it.
bool replace(const std::string& temporary, const std::string& path) {
    return MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           reading::failWithLastError();
}

void discard(int fd, const std::string& temporary) {
    if (fd >= 0) _close(fd);
    DeleteFileW(wide(temporary).c_str());
}

}  // namespace inputs::export_file
