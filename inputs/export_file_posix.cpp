// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace inputs::export_file {

namespace {

// Does the file steps of an export with POSIX calls. The temporary file lies in the target's
// folder, as rename() can't cross file systems. After the rename the folder is synced too, because
// the new name is recorded there and not in the file.
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

int createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryNameBeside(path);
        // 0666 as any new file, less the user's umask (mkstemp would make it 0600).
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A taken name (EEXIST) is the one error that another random name can cure; others go back
        // at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool syncAndClose(int fd) {
    const bool synced = fdatasync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    // close() may have changed errno, and the sync's error is the one to report.
    if (!synced) errno = error;
    return synced && closed;
}

bool replace(const std::string& temporary, const std::string& path) {
    if (rename(temporary.c_str(), path.c_str()) != 0) return false;
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return true;  // renamed; only its durability could not be made sure of
    fsync(folder);
    close(folder);
    return true;
}

void discard(int fd, const std::string& temporary) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
}

}  // namespace inputs::export_file
