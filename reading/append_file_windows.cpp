// SPDX-License-Identifier: GPL-3.0-or-later
// Appending on Windows: a handle for the lock, the cut and the times, handed to the C runtime
// as a descriptor for the writes, in binary mode so that CR LF goes out as it is. Paths come in
// UTF-8 and are opened by the wide routines, as Windows names files in UTF-16.
#include "append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "wide_text_windows.h"
#include "windows_error.h"

namespace reading::append_file {

namespace {

using wide_text::wide;

// Binary, so that CR LF is written as it is.
int binaryAppendDescriptor(HANDLE file) {
    const int fd = descriptorFor(file, _O_APPEND);
    if (fd >= 0) _setmode(fd, _O_BINARY);
    return fd;
}

// A note's file, refused unless it is a regular file: never through a link (a reparse point),
// and never a folder, a pipe or a device.
HANDLE openNote(const std::string& path, DWORD access, DWORD disposition, Note& outcome,
                Kind& kind) {
    const HANDLE file = CreateFileW(
        wide(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        outcome = error == ERROR_FILE_NOT_FOUND ? Note::Missing : Note::Failed;
        return file;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const DWORD type = GetFileType(file);
    kind = type == FILE_TYPE_PIPE   ? Kind::Fifo
           : type == FILE_TYPE_CHAR ? Kind::Device
                                    : Kind::Other;
    if (type == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information))
        kind = information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? Kind::Link
               : information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY   ? Kind::Folder
                                                                           : Kind::Regular;
    if (kind == Kind::Regular) {
        outcome = Note::Done;
        return file;
    }
    outcome = Note::NotRegular;
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

int openForAppend(const char* path) {
    // Others may read and write it while it is open, as on Linux; the lock keeps writers apart.
    const HANDLE file = CreateFileW(
        wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    return binaryAppendDescriptor(file);
}

// Windows opens a pipe or device by name without waiting, and says what it is once open.
std::optional<Kind> kindAt(const char*) { return std::nullopt; }

bool kindOf(int fd, Kind& kind) {
    switch (GetFileType(handleOf(fd))) {
        case FILE_TYPE_DISK: kind = Kind::Regular; return true;
        case FILE_TYPE_PIPE: kind = Kind::Fifo; return true;
        case FILE_TYPE_CHAR: kind = Kind::Device; return true;
        default: kind = Kind::Other; return true;
    }
}

Lock tryLock(int fd) {
    OVERLAPPED whole{};
    if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole))
        return Lock::Taken;
    switch (GetLastError()) {
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED: return Lock::NotSupported;
        case ERROR_LOCK_VIOLATION: return Lock::HeldElsewhere;
        default: setErrnoFromLastError(); return Lock::Failed;
    }
}

bool syncData(int fd) {
    return FlushFileBuffers(handleOf(fd)) || GetLastError() == ERROR_INVALID_HANDLE ||
           failWithLastError();
}

bool lengthOf(int fd, std::uint64_t& length) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(fd), &size)) return failWithLastError();
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool readAt(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + got);
        at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
        DWORD n = 0;
        if (!ReadFile(handleOf(fd), bytes.data() + got, static_cast<DWORD>(count - got), &n, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return failWithLastError();
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

bool cutBackTo(int fd, std::uint64_t length) {
    return setLength(handleOf(fd), length) || failWithLastError();
}

// Closing the handle gives up the lock as well.
bool closeFile(int fd) { return _close(fd) == 0; }

std::string identityOf(int fd) {
    BY_HANDLE_FILE_INFORMATION file{};
    if (!GetFileInformationByHandle(handleOf(fd), &file)) return {};
    const std::uint64_t index =
        static_cast<std::uint64_t>(file.nFileIndexHigh) << 32 | file.nFileIndexLow;
    return std::to_string(file.dwVolumeSerialNumber) + "-" + std::to_string(index);
}

Note readNote(const std::string& path, std::size_t most, std::string& text, Kind& kind) {
    Note outcome = Note::Failed;
    const HANDLE file = openNote(path, GENERIC_READ, OPEN_EXISTING, outcome, kind);
    if (file == INVALID_HANDLE_VALUE) return outcome;
    text.resize(most);
    DWORD read = 0;
    const bool whole = ReadFile(file, text.data(), static_cast<DWORD>(most), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return whole ? Note::Done : Note::Failed;
}

// NTFS journals the name with the folder, so that only the file's own bytes need a flush.
Note writeNote(const std::string&, const std::string& path, const std::string& text, Kind& kind) {
    Note outcome = Note::Failed;
    const HANDLE file = openNote(path, GENERIC_WRITE, OPEN_ALWAYS, outcome, kind);
    if (file == INVALID_HANDLE_VALUE) return outcome;
    DWORD written = 0;
    const bool whole =
        setLength(file, 0) &&
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && FlushFileBuffers(file);
    const bool closed = CloseHandle(file);
    if (whole && closed) return Note::Done;
    DeleteFileW(wide(path).c_str());
    return Note::Failed;
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

}  // namespace reading::append_file
