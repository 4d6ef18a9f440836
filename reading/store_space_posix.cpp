// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_space.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace reading::store_space {

namespace {

// The limit `resource` sets now; nothing where there is none.
std::optional<std::size_t> limitOf(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

// A figure of /proc/self/status in bytes, such as VmSize or VmData.
std::size_t statusFigure(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1)) << 10;
    return 0;
}

// Whether `headroom` more memory could be had now. Linux counts memory mapped over addresses
// already held as adding nothing to them, so such a mapping passes `ulimit -d` while the process
// is within the limit and may leave it past, with no memory left for anything else: the limit is
// compared with what the process has. Under `ulimit -v` the reservation left the rest of the
// program its addresses, and memory mapped into it takes none; elsewhere the headroom is mapped
// apart and given back, which the kernel refuses when memory is overcommitted past its bounds.
bool roomFor(std::size_t headroom) {
    if (const auto data = limitOf(RLIMIT_DATA)) return statusFigure("VmData") + headroom <= *data;
    if (limitOf(RLIMIT_AS)) return true;
    void* room =
        mmap(nullptr, headroom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, headroom);
    return true;
}

}  // namespace

std::size_t addressesToShare() {
    const auto limit = limitOf(RLIMIT_AS);
    if (!limit) return std::numeric_limits<std::size_t>::max();
    const std::size_t used = statusFigure("VmSize") + kWindowHeadroom;
    return used < *limit ? *limit - used : 0;
}

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::string cacheFolder() {
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/cd4021-reader";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/cd4021-reader";
    return {};
}

char* reserve(std::size_t size, std::size_t headroom) {
    void* addresses = mmap(nullptr, size + headroom, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (addresses == MAP_FAILED) return nullptr;
    munmap(static_cast<char*>(addresses) + size, headroom);
    return static_cast<char*>(addresses);
}

void release(char* base, std::size_t size) { munmap(base, size); }

int openNamelessFile(const std::string& folder) {
    // Nameless from the start, so that it can't outlive the program; where the file system
    // can't make such a file, one made with a name and unlinked at once.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = folder + "/received-XXXXXX";
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) unlink(name.c_str());
    }
    return fd;
}

void closeFile(int fd) { close(fd); }

long long writeAt(int fd, const char* bytes, std::size_t count, std::size_t offset) {
    ssize_t n;
    do n = pwrite(fd, bytes, count, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

// The mapping over the file's old length stays: the store maps the file again at once.
bool emptyFile(int fd, char*, std::size_t) { return ftruncate(fd, 0) == 0; }

bool mapFile(char* base, std::size_t size, int fd) {
    // Beyond the file's end nothing is read: the store never reads past what it wrote.
    return mmap(base, size, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
}

bool mapMemory(char* base, std::size_t, int, std::size_t at, std::size_t count,
               std::size_t headroom) {
    if (mmap(base + at, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
             0) != MAP_FAILED &&
        roomFor(headroom))
        return true;
    // A mapping that fails may have taken the one before it along: the addresses are held
    // again, so that nothing else is put there.
    unmapAll(base + at, count);
    return false;
}

void unmapAll(char* base, std::size_t size) {
    (void)mmap(base, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
               0);
}

void letGoOfFilePages(char* at, std::size_t count) { madvise(at, count, MADV_DONTNEED); }

}  // namespace reading::store_space
