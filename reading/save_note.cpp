#include "save_note.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "write_all.h"

namespace reading {

namespace {

std::string notePath(const std::string& folder, const struct stat& file) {
    return folder + "/save-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool setModified(int fd, const timespec* time) {
    if (time == nullptr) return futimens(fd, nullptr) == 0;
    const timespec times[2] = {{0, UTIME_OMIT}, *time};
    return futimens(fd, times) == 0;
}

// Written, synced, and its name synced in the folder: on disk before the save appends.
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

struct Noted {
    std::size_t sizeBefore = 0;
    timespec mark{};
};

std::optional<Noted> readNote(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr) return std::nullopt;
    std::uintmax_t size = 0, seconds = 0, nanoseconds = 0;
    const bool read = std::fscanf(file, "%ju %ju %ju", &size, &seconds, &nanoseconds) == 3;
    std::fclose(file);
    if (!read) {
        unlink(path.c_str());  // nothing of it can be trusted
        return std::nullopt;
    }
    return Noted{static_cast<std::size_t>(size),
                 {static_cast<std::time_t>(seconds), static_cast<long>(nanoseconds)}};
}

}  // namespace

std::optional<SaveNote> SaveNote::begin(const std::string& folder, int fd) {
    if (folder.empty()) return std::nullopt;
    std::error_code unmade;  // without the folder there is no note, and the save goes on
    std::filesystem::create_directories(folder, unmade);
    timespec now{};
    struct stat file {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || !setModified(fd, &now) || fstat(fd, &file) != 0)
        return std::nullopt;
    // The time as the file system keeps it, which may be coarser than the clock's.
    const timespec mark = file.st_mtim;
    const std::string path = notePath(folder, file);
    const std::string text = std::to_string(file.st_size) + " " + std::to_string(mark.tv_sec) +
                             " " + std::to_string(mark.tv_nsec) + "\n";
    if (!writeDurably(folder, path, text)) return std::nullopt;
    return SaveNote(path, fd, mark);
}

bool SaveNote::keepMark() const { return setModified(fd_, &mark_); }

void SaveNote::end() const {
    unlink(path_.c_str());
    (void)setModified(fd_, nullptr);
}

EarlierSave repairEarlierSave(const std::string& folder, int fd) {
    struct stat file {};
    if (folder.empty() || fstat(fd, &file) != 0) return {};
    const std::string path = notePath(folder, file);
    const std::optional<Noted> noted = readNote(path);
    if (!noted) return {};
    const auto size = static_cast<std::size_t>(file.st_size);
    EarlierSave earlier{EarlierSave::Found::LeftAlone, noted->sizeBefore, size};
    if (size == noted->sizeBefore) {
        earlier.found = EarlierSave::Found::Nothing;  // nothing of it reached the file
    } else if (size > noted->sizeBefore && sameTime(file.st_mtim, noted->mark)) {
        if (ftruncate(fd, static_cast<off_t>(noted->sizeBefore)) != 0 || fdatasync(fd) != 0)
            return earlier;  // the note stays, for the next save to try again
        earlier.found = EarlierSave::Found::CutBack;
    }
    unlink(path.c_str());
    return earlier;
}

}  // namespace reading
