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

// Wraps the POSIX calls for two kinds of file. The log is opened once by openForAppend, and its
// descriptor is then locked, read, synced, cut back and closed by the other calls. The note is
// opened, used and closed within a single readNote or writeNote, both by way of openNote, whose
// outcome they return as it is when it gives no descriptor.
Kind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return Kind::Regular;
    if (S_ISFIFO(mode)) return Kind::Fifo;
    if (S_ISSOCK(mode)) return Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Kind::Device;
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISLNK(mode)) return Kind::Link;
    return Kind::Other;
}

// A note's file opened as `flags` say, refused unless it is a regular file: never through a
// link, and without waiting for the other end of a FIFO (one with no reader answers ENXIO).
int openNote(const std::string& path, int flags, Note& outcome, Kind& kind) {
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat file {};
    if (fd < 0) {
        // Kept before lstat can overwrite it.
        const int error = errno;
        outcome = error == ENOENT ? Note::Missing : Note::Failed;
        // A link gives ELOOP, a FIFO without a reader or a socket ENXIO, a folder opened for
        // writing EISDIR. lstat looks at the name itself, so a link is reported as a link.
        if ((error == ELOOP || error == ENXIO || error == EISDIR) &&
            lstat(path.c_str(), &file) == 0) {
            kind = kindOfMode(file.st_mode);
            // A regular file found now was not what the open met, so this is a plain failure.
            outcome = kind == Kind::Regular ? Note::Failed : Note::NotRegular;
        }
        return -1;
    }
    // Opening can succeed on something else, such as a folder or a FIFO opened for reading, so the
    // descriptor itself is checked.
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        kind = kindOfMode(file.st_mode);
        outcome = S_ISREG(file.st_mode) ? Note::Failed : Note::NotRegular;
        close(fd);
        return -1;
    }
    outcome = Note::Done;
    return fd;
}

}  // namespace

int openForAppend(const char* path) {
    // O_APPEND sends each write to the file's current end, and O_RDWR lets readAt use the same
    // descriptor.
    return open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

std::optional<Kind> kindAt(const char* path) {
    struct stat file {};
    // stat follows links, as the open did, so this tells what a link leads to.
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
    // The lock belongs to this opening of the file, so a second open in the same process finds it
    // held too. It goes when the last descriptor for this opening is closed.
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

bool readAt(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The end of the file is no error: 10 bytes asked for at 95 of 100 give 5, and the string
        // is trimmed to that.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool cutBackTo(int fd, std::uint64_t length) {
    return ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool closeFile(int fd) { return close(fd) == 0; }

std::string identityOf(int fd) {
    struct stat file {};
    if (fstat(fd, &file) != 0) return {};
    // An inode number is unique only within its device, so both are needed.
    return std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

Note readNote(const std::string& path, std::size_t most, std::string& text, Kind& kind) {
    Note outcome = Note::Failed;
    const int fd = openNote(path, O_RDONLY, outcome, kind);
    if (fd < 0) return outcome;
    const bool read = readAt(fd, 0, most, text);
    close(fd);
    return read ? Note::Done : Note::Failed;
}

// Written, synced, and its name synced in the folder.
Note writeNote(const std::string& folder, const std::string& path, const std::string& text,
               Kind& kind) {
    Note outcome = Note::Failed;
    const int fd = openNote(path, O_WRONLY | O_CREAT, outcome, kind);
    if (fd < 0) return outcome;
    // Emptied only once openNote has accepted the file. Each step runs only if the one before it
    // succeeded.
    bool written = ftruncate(fd, 0) == 0 && writeAll(fd, text) && fdatasync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    written = close(fd) == 0 && written;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        // Syncing the file doesn't cover its entry in the folder, so a new name could be lost
        // without this.
        written = fsync(folderFd) == 0 && written;
        close(folderFd);
    } else {
        written = false;
    }
    // No partly written note stays behind; the earlier text is gone by then too.
    if (!written) unlink(path.c_str());
    return written ? Note::Done : Note::Failed;
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace reading::append_file
