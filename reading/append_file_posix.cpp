// SPDX-License-Identifier: GPL-3.0-or-later
#include "append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "write_all.h"

namespace reading::append_file {

namespace {

Kind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return Kind::Regular;
    if (S_ISFIFO(mode)) return Kind::Fifo;
    if (S_ISSOCK(mode)) return Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Kind::Device;
    return Kind::Other;
}

}  // namespace

int openForAppend(const char* path) {
    return open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

std::optional<Kind> kindAt(const char* path) {
    struct stat file {};
    if (stat(path, &file) != 0) return std::nullopt;
    return kindOfMode(file.st_mode);
}

bool kindOf(int fd, Kind& kind) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return false;
    kind = kindOfMode(file.st_mode);
    return true;
}

Lock tryLock(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    if (errno == ENOLCK || errno == EOPNOTSUPP) return Lock::NotSupported;
    return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Failed;
}

// Files that can't be synced say EINVAL.
bool syncData(int fd) { return fdatasync(fd) == 0 || errno == EINVAL; }

bool lengthOf(int fd, std::uint64_t& length) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return false;
    length = static_cast<std::uint64_t>(file.st_size);
    return true;
}

bool cutBackTo(int fd, std::uint64_t length) {
    return ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool closeFile(int fd) { return close(fd) == 0; }

std::string identityOf(int fd) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return {};
    return std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

bool currentTime(timespec& now) { return clock_gettime(CLOCK_REALTIME, &now) == 0; }

bool modifiedTime(int fd, timespec& time) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return false;
    time = file.st_mtim;
    return true;
}

bool setModified(int fd, const timespec* time) {
    if (time == nullptr) return futimens(fd, nullptr) == 0;
    const timespec times[2] = {{0, UTIME_OMIT}, *time};
    return futimens(fd, times) == 0;
}

// Written, synced, and its name synced in the folder.
bool writeDurably(const std::string& folder, const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = writeAll(fd, text) && fdatasync(fd) == 0;
    written = close(fd) == 0 && written;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return false;
    written = fsync(folderFd) == 0 && written;
    close(folderFd);
    if (!written) unlink(path.c_str());
    return written;
}

std::FILE* openToRead(const std::string& path) { return std::fopen(path.c_str(), "re"); }

void removeFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace reading::append_file
