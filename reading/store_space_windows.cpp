// SPDX-License-Identifier: GPL-3.0-or-later
// The text store's addresses on Windows. The file is made with FILE_FLAG_DELETE_ON_CLOSE and
// shared with no one, so that no other program opens it and Windows removes it however the
// program ends; it is sparse and as long as the whole range, so that one view of it, made in
// place of the reservation, covers every address, and only what was written takes disk. Its
// folder is UTF-8 text, read from and given to Windows in UTF-16.
#include "store_space.h"

#include <atomic>
#include <cerrno>
#include <io.h>
#include <limits>
#include <string>
#include <windows.h>
#include <winioctl.h>

#include "wide_text_windows.h"
#include "windows_error.h"

namespace reading::store_space {

namespace {

bool isView(char* base) {
    MEMORY_BASIC_INFORMATION region{};
    return VirtualQuery(base, &region, sizeof region) != 0 && region.Type == MEM_MAPPED;
}

// Whatever is at `base` given up, so that something else can be put there.
void vacate(char* base) {
    if (isView(base))
        UnmapViewOfFile(base);
    else
        VirtualFree(base, 0, MEM_RELEASE);
}

void holdAgain(char* base, std::size_t size) {
    VirtualAlloc(base, size, MEM_RESERVE, PAGE_NOACCESS);
}

bool readAll(HANDLE file, char* into, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(done);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
        DWORD read = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        if (!ReadFile(file, into + done, piece, &read, &at) || read == 0) return false;
        done += read;
    }
    return true;
}

// Whether `headroom` more memory could be committed now, beside what the store took.
bool roomFor(std::size_t headroom) {
    void* room = VirtualAlloc(nullptr, headroom, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (room == nullptr) return false;
    VirtualFree(room, 0, MEM_RELEASE);
    return true;
}

}  // namespace

// A 64-bit process has its 128 TB of addresses: nothing limits them as ulimit -v does.
std::size_t addressesToShare() { return std::numeric_limits<std::size_t>::max(); }

std::size_t pageSize() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwPageSize;
}

// Read wide: the user's name in it may have letters that the ANSI code page lacks.
std::string cacheFolder() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size <= 1) return {};
    std::wstring local(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local.data(), size);
    if (length == 0 || length >= size) return {};
    local.resize(length);
    return wide_text::utf8(local) + "\\cd4021-reader";
}

// Windows gives back only whole reservations: the headroom is tried, then left.
char* reserve(std::size_t size, std::size_t headroom) {
    void* probe = VirtualAlloc(nullptr, size + headroom, MEM_RESERVE, PAGE_NOACCESS);
    if (probe == nullptr) return nullptr;
    VirtualFree(probe, 0, MEM_RELEASE);
    return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
}

void release(char* base, std::size_t) { vacate(base); }

int openNamelessFile(const std::string& folder) {
    static std::atomic<unsigned> made{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + "\\received-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(made++);
        const HANDLE file = CreateFileW(
            wide_text::wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                FILE_FLAG_DELETE_ON_CLOSE,
            nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            setErrnoFromLastError();
            return -1;
        }
        // Where the file system has no sparse files, the view's length takes disk at once and
        // the map fails on a small disk; the store then holds in memory.
        DWORD returned = 0;
        DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        return descriptorFor(file, 0);
    }
    errno = EEXIST;
    return -1;
}

void closeFile(int fd) { _close(fd); }

long long writeAt(int fd, const char* bytes, std::size_t count, std::size_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!WriteFile(handleOf(fd), bytes, piece, &written, &at)) {
        setErrnoFromLastError();
        return -1;
    }
    return written;
}

// A file that a view is made of can't be shortened: the view goes first, and the addresses
// are held until the store maps the file again.
bool emptyFile(int fd, char* base, std::size_t size) {
    vacate(base);
    holdAgain(base, size);
    return setLength(handleOf(fd), 0) || failWithLastError();
}

bool mapFile(char* base, std::size_t size, int fd) {
    const HANDLE file = handleOf(fd);
    if (!setLength(file, size)) return failWithLastError();
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return failWithLastError();
    vacate(base);
    void* view = MapViewOfFileEx(mapping, FILE_MAP_READ, 0, 0, size, base);
    const bool mapped = view == base || failWithLastError();
    CloseHandle(mapping);  // the view keeps it
    if (!mapped) holdAgain(base, size);
    return mapped;
}

// Windows can't put memory under part of a view: the whole range turns into memory, and the
// bytes before `at` are read back into it from the file, which is what a full disk leaves.
bool mapMemory(char* base, std::size_t size, int fd, std::size_t at, std::size_t count,
               std::size_t headroom) {
    if (isView(base)) {
        vacate(base);
        holdAgain(base, size);
        if (VirtualAlloc(base, at + count, MEM_COMMIT, PAGE_READWRITE) == nullptr ||
            !readAll(handleOf(fd), base, at) || !roomFor(headroom)) {
            VirtualFree(base, 0, MEM_RELEASE);
            holdAgain(base, size);
            return false;
        }
        return true;
    }
    if (VirtualAlloc(base + at, count, MEM_COMMIT, PAGE_READWRITE) != nullptr && roomFor(headroom))
        return true;
    VirtualFree(base + at, count, MEM_DECOMMIT);
    return false;
}

void unmapAll(char* base, std::size_t size) {
    vacate(base);
    holdAgain(base, size);
}

// Unlocking pages that are not locked takes them out of the working set.
void letGoOfFilePages(char* at, std::size_t count) { VirtualUnlock(at, count); }

}  // namespace reading::store_space
