// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_note.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "file_path.h"

namespace reading {

namespace {

using namespace append_file;

// A note is its first line, "BEFORE AFTER HEADSIZE", and the head's bytes; a head is a record's
// header line and the one after it, so that a note longer than this is none of ours.
constexpr std::size_t kMostNoteBytes = 512;

std::string notePath(const std::string& folder, int fd) {
    const std::string identity = identityOf(fd);
    return identity.empty() ? std::string() : folder + "/save-" + identity;
}

std::string noteText(const PlannedAppend& planned) {
    return std::to_string(planned.lengthBefore) + " " + std::to_string(planned.lengthAfter) + " " +
           std::to_string(planned.head.size()) + "\n" + planned.head;
}

// Whole numbers of the note's first line, from `at` on.
bool readNumber(std::string_view text, std::size_t& at, char end, std::uint64_t& number) {
    const std::size_t start = at;
    number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (number > (UINT64_MAX - 9) / 10) return false;
        number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
    }
    return at > start && at < text.size() && text[at++] == end;
}

std::optional<PlannedAppend> parseNote(std::string_view text) {
    PlannedAppend noted;
    std::uint64_t headSize = 0;
    std::size_t at = 0;
    if (!readNumber(text, at, ' ', noted.lengthBefore) ||
        !readNumber(text, at, ' ', noted.lengthAfter) || !readNumber(text, at, '\n', headSize) ||
        text.size() - at != headSize || noted.lengthAfter < noted.lengthBefore + headSize)
        return std::nullopt;
    noted.head = text.substr(at);
    return noted;
}

// Whether the bytes at the length before are the head noted, as far as the file reaches: the
// one read of the file's own bytes, and a small one.
bool headIsThere(int fd, const PlannedAppend& noted, std::uint64_t length) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(noted.head.size(), length - noted.lengthBefore));
    std::string found;
    return readAt(fd, noted.lengthBefore, count, found) && found == noted.head.substr(0, count);
}

}  // namespace

std::optional<SaveNote> SaveNote::begin(const std::string& folder, int fd,
                                        const PlannedAppend& planned) {
    if (folder.empty()) return std::nullopt;
    std::error_code unmade;  // without the folder there is no note, and the save goes on
    std::filesystem::create_directories(fileSystemPath(folder), unmade);
    const std::string path = notePath(folder, fd);
    Kind kind = Kind::Regular;
    if (path.empty() || writeNote(folder, path, noteText(planned), kind) != Note::Done)
        return std::nullopt;
    return SaveNote(path);
}

void SaveNote::end() const { removeFile(path_); }

EarlierSave repairEarlierSave(const std::string& folder, int fd) {
    const std::string path = folder.empty() ? std::string() : notePath(folder, fd);
    if (path.empty()) return {};
    std::string text;
    Kind kind = Kind::Regular;
    switch (readNote(path, kMostNoteBytes + 1, text, kind)) {
        case Note::Done: break;
        case Note::NotRegular: return {EarlierSave::Found::NotANote, 0, kind, path};
        case Note::Missing:
        case Note::Failed: return {};
    }
    const std::optional<PlannedAppend> noted =
        text.size() > kMostNoteBytes ? std::nullopt : parseNote(text);
    std::uint64_t length = 0;
    if (!noted) {
        removeFile(path);  // nothing of it can be trusted
        return {};
    }
    if (!lengthOf(fd, length)) return {};  // the note stays, for the next save
    EarlierSave earlier;
    earlier.found = EarlierSave::Found::LeftAlone;
    earlier.lengthBefore = noted->lengthBefore;
    if (length == noted->lengthBefore || length == noted->lengthAfter) {
        earlier.found = EarlierSave::Found::Nothing;  // nothing of it reached the file, or all
    } else if (length > noted->lengthBefore && length < noted->lengthAfter &&
               headIsThere(fd, *noted, length)) {
        if (!cutBackTo(fd, noted->lengthBefore) || !syncData(fd))
            return earlier;  // the note stays, for the next save to try again
        earlier.found = EarlierSave::Found::CutBack;
    }
    removeFile(path);
    return earlier;
}

}  // namespace reading
