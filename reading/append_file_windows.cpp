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

// FILETIME counts 100 ns from 1601; timespec, seconds from 1970.
constexpr std::int64_t kTicksTo1970 = 116444736000000000;

timespec fromFileTime(FILETIME time) {
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) - kTicksTo1970;
    return {static_cast<std::time_t>(ticks / 10'000'000),
            static_cast<long>(ticks % 10'000'000 * 100)};
}

FILETIME toFileTime(const timespec& time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>(time.tv_sec) * 10'000'000 + time.tv_nsec / 100 + kTicksTo1970;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Binary, so that CR LF is written as it is.
int binaryAppendDescriptor(HANDLE file) {
    const int fd = descriptorFor(file, _O_APPEND);
    if (fd >= 0) _setmode(fd, _O_BINARY);
    return fd;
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

bool currentTime(timespec& now) {
    FILETIME time{};
    GetSystemTimePreciseAsFileTime(&time);
    now = fromFileTime(time);
    return true;
}

bool modifiedTime(int fd, timespec& time) {
    FILETIME written{};
    if (!GetFileTime(handleOf(fd), nullptr, nullptr, &written)) return failWithLastError();
    time = fromFileTime(written);
    return true;
}

bool setModified(int fd, const timespec* time) {
    FILETIME written{};
    if (time == nullptr)
        GetSystemTimePreciseAsFileTime(&written);
    else
        written = toFileTime(*time);
    return SetFileTime(handleOf(fd), nullptr, nullptr, &written) || failWithLastError();
}

// NTFS journals the name with the folder, so that only the file's own bytes need a flush.
bool writeDurably(const std::string&, const std::string& path, const std::string& text) {
    const std::wstring name = wide(path);
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failWithLastError();
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && FlushFileBuffers(file);
    const bool closed = CloseHandle(file);
    if (whole && closed) return true;
    DeleteFileW(name.c_str());
    return false;
}

std::FILE* openToRead(const std::string& path) { return _wfopen(wide(path).c_str(), L"r"); }

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

}  // namespace reading::append_file
