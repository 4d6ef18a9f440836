// SPDX-License-Identifier: GPL-3.0-or-later
// The save button: appends the time and the received text to DATA.TXT.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reader_window.h"
#include "text_store.h"
#include "write_all.h"

namespace reading {

inline constexpr const char* kValueLogFile = "DATA.TXT";  // in the working directory

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using Clock = std::function<TimeOfDay()>;

TimeOfDay localTimeOfDay();

// Writes to an open file at its offset: false, with errno set, on a failure.
using FileWriter = std::function<bool(int fd)>;

// What a save appends: `head`, then the `restSize` bytes that `writeRest` writes (none when it
// is empty). The sizes are known before the first write, for the note that lets the next save
// cut back a record left part-written (see SaveNote).
struct Appending {
    std::string head;
    std::uint64_t restSize = 0;
    FileWriter writeRest;
};

// What a save did, in Czech: why it failed, if it did, and what it found of an earlier save to
// the same file that was cut short, or in the place of its note, if anything; and what the
// window tells of a save.
struct SaveOutcome {
    std::optional<std::string> failure;
    std::optional<std::string> earlierSave;
    std::uint64_t fileBytes = 0;  // the file's length after the record; 0 when not known
    std::string path;             // the file's full path (saveValue)
    TimeOfDay time;               // the time in the record (saveValue)
};

// Appends `appending` to the regular file at `path` (created if missing; a FIFO, a device or a
// socket is refused) under an exclusive lock, waiting a moment for another holder of it, or
// without one where the file system has none, and syncs it to disk. When that fails, the file
// is cut back to its length before. A note in `noteFolder` while it appends lets the next save
// cut back a record left part-written by an end that nothing could catch (see SaveNote); where
// an earlier save left a file that can't be cut back so, the head starts on a new line.
SaveOutcome appendWhole(const char* path, const Appending& appending,
                        const std::string& noteFolder = defaultCacheFolder());

// Why writing a file failed, for a user, in Czech.
std::string fileFailureCause(int error);
// The same, for DATA.TXT, followed by what to do about it.
std::string fileFailureReason(int error);

// Appends the record of `time` and the window's received text to the file at `path`, as
// appendWhole does. A record is "CAS ZAPISU : hh:mm:ss" CR LF "ZAPIS HODNOT : " CR LF, the text,
// CR LF.
SaveOutcome appendRecord(const char* path, TimeOfDay time, const ReaderWindow& window);

// DATA.TXT's full path, also when the working directory has been deleted.
std::string valueLogPath();

// Takes the time first, then writes the record to DATA.TXT, the text straight from where the
// window holds it; a failure is reported to the window and changes nothing else.
SaveOutcome saveValue(ReaderWindow& window, const Clock& clock);

}  // namespace reading
