// SPDX-License-Identifier: GPL-3.0-or-later
// A note in the cache folder for as long as a save appends to a file, by which a save cut short
// by what nothing can catch (SIGKILL, a power cut) is found, and undone, at the next save to the
// same file.
//
// The note names the file by its identity (device and inode) and holds, synced before the first
// byte is appended, the file's length before the save, the length the save will leave, and the
// first bytes the save appends (the record's header). No write of the save touches the note, so
// it holds wherever the save is ended. The next save cuts the file back to the length before
// only when its length lies strictly between the two and the bytes at the length before are
// that header: a file at exactly the new length holds the whole record and stays. A file outside
// that range, or with other bytes there, was changed by something else since, and is left as it
// is, and said.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "append_file.h"

namespace reading {

// What a save is about to append.
struct PlannedAppend {
    std::uint64_t lengthBefore = 0;
    std::uint64_t lengthAfter = 0;
    std::string head;  // the first bytes it appends
};

class SaveNote {
public:
    // Notes `planned` for `fd` (open, locked, a regular file), on disk before this returns;
    // nothing when it can't be noted.
    static std::optional<SaveNote> begin(const std::string& folder, int fd,
                                         const PlannedAppend& planned);
    // The save is whole and on disk, or was cut back to the length before: the note goes.
    void end() const;

private:
    explicit SaveNote(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// What the save found of an earlier one, cut short, to the same file.
struct EarlierSave {
    enum class Found { Nothing, CutBack, LeftAlone, NotANote } found = Found::Nothing;
    std::uint64_t lengthBefore = 0;  // the file's length before the earlier save
    // NotANote: what lies where the note would be, and its path.
    append_file::Kind kind = append_file::Kind::Regular;
    std::string notePath;
};

// Looks for a note of an earlier save to `fd` (open, locked, a regular file) and, where the file
// is ours to cut back, cuts it back and makes that durable.
EarlierSave repairEarlierSave(const std::string& folder, int fd);

}  // namespace reading
