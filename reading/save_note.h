// SPDX-License-Identifier: GPL-3.0-or-later
// A note in the cache folder for as long as a save appends to a file, by which a save cut short
// by what nothing can catch (SIGKILL, a power cut) is found, and undone, at the next save to the
// same file.
//
// The note names the file by its identity (device and inode) and holds its size before the save
// and a mark: a modification time that the save gives the file before its first write and again
// after each piece it writes. A file that still has its note at the next save is ours to cut back
// to the size before only when it is longer than that and still has the mark as its
// modification time: any later write by anyone sets that time to the time of the write, and so
// does the kernel for the save's own last piece when the end came between that write and the
// mark given back after it. Such a file, or one shorter than before, is left as it is, and said.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

namespace reading {

class SaveNote {
public:
    // Notes that `fd` (open, locked, a regular file) is about to be appended to, with the note
    // on disk before anything is appended; nothing when it can't be noted.
    static std::optional<SaveNote> begin(const std::string& folder, int fd);
    // After each piece written: the mark back on the file. False, with errno set, on a failure.
    bool keepMark() const;
    // The save is whole and on disk, or was cut back to the size before: the note goes, and the
    // file's modification time is the time of the save.
    void end() const;

private:
    SaveNote(std::string path, int fd, timespec mark)
        : path_(std::move(path)), fd_(fd), mark_(mark) {}
    std::string path_;
    int fd_;
    timespec mark_;
};

// What the save found of an earlier one, cut short, to the same file.
struct EarlierSave {
    enum class Found { Nothing, CutBack, LeftAlone } found = Found::Nothing;
    std::size_t sizeBefore = 0;  // the file's size before the earlier save
};

// Looks for a note of an earlier save to `fd` (open, locked, a regular file) and, where the file
// is ours to cut back, cuts it back and makes that durable.
EarlierSave repairEarlierSave(const std::string& folder, int fd);

}  // namespace reading
