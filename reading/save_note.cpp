// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_note.h"

#include <cstdio>
#include <filesystem>

#include "append_file.h"
#include "file_path.h"

namespace reading {

namespace {

using namespace append_file;

std::string notePath(const std::string& folder, int fd) {
    const std::string identity = identityOf(fd);
    return identity.empty() ? std::string() : folder + "/save-" + identity;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct Noted {
    std::size_t sizeBefore = 0;
    timespec mark{};
};

std::optional<Noted> readNote(const std::string& path) {
    std::FILE* file = openToRead(path);
    if (file == nullptr) return std::nullopt;
    std::uintmax_t size = 0, seconds = 0, nanoseconds = 0;
    const bool read = std::fscanf(file, "%ju %ju %ju", &size, &seconds, &nanoseconds) == 3;
    std::fclose(file);
    if (!read) {
        removeFile(path);  // nothing of it can be trusted
        return std::nullopt;
    }
    return Noted{static_cast<std::size_t>(size),
                 {static_cast<std::time_t>(seconds), static_cast<long>(nanoseconds)}};
}

}  // namespace

std::optional<SaveNote> SaveNote::begin(const std::string& folder, int fd) {
    if (folder.empty()) return std::nullopt;
    std::error_code unmade;  // without the folder there is no note, and the save goes on
    std::filesystem::create_directories(fileSystemPath(folder), unmade);
    timespec now{};
    // The time as the file system keeps it, which may be coarser than the clock's.
    timespec mark{};
    std::uint64_t size = 0;
    if (!currentTime(now) || !setModified(fd, &now) || !modifiedTime(fd, mark) ||
        !lengthOf(fd, size))
        return std::nullopt;
    const std::string path = notePath(folder, fd);
    const std::string text = std::to_string(size) + " " + std::to_string(mark.tv_sec) + " " +
                             std::to_string(mark.tv_nsec) + "\n";
    if (path.empty() || !writeDurably(folder, path, text)) return std::nullopt;
    return SaveNote(path, fd, mark);
}

bool SaveNote::keepMark() const { return setModified(fd_, &mark_); }

void SaveNote::end() const {
    removeFile(path_);
    (void)setModified(fd_, nullptr);
}

EarlierSave repairEarlierSave(const std::string& folder, int fd) {
    timespec modified{};
    std::uint64_t length = 0;
    if (folder.empty() || !modifiedTime(fd, modified) || !lengthOf(fd, length)) return {};
    const std::string path = notePath(folder, fd);
    const std::optional<Noted> noted = path.empty() ? std::nullopt : readNote(path);
    if (!noted) return {};
    const auto size = static_cast<std::size_t>(length);
    EarlierSave earlier{EarlierSave::Found::LeftAlone, noted->sizeBefore};
    if (size == noted->sizeBefore) {
        earlier.found = EarlierSave::Found::Nothing;  // nothing of it reached the file
    } else if (size > noted->sizeBefore && sameTime(modified, noted->mark)) {
        if (!cutBackTo(fd, noted->sizeBefore) || !syncData(fd))
            return earlier;  // the note stays, for the next save to try again
        earlier.found = EarlierSave::Found::CutBack;
    }
    removeFile(path);
    return earlier;
}

}  // namespace reading
