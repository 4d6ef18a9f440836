// The save button: appends the time and the received text to DATA.TXT.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reader_window.h"

namespace reading {

inline constexpr const char* kValueLogFile = "DATA.TXT";  // in the working directory

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using Clock = std::function<TimeOfDay()>;

TimeOfDay localTimeOfDay();

// Writes what is appended to an open file, at its offset: false, with errno set, on a failure.
using FileWriter = std::function<bool(int fd)>;

// Appends what `write` writes to the file at `path` (created if missing) under an exclusive
// lock, or without one where the file system has none. When that fails, the file is cut back
// to its length before and the reason is returned, in Czech where a user meets it.
std::optional<std::string> appendWhole(const char* path, const FileWriter& write);

// Why writing a file failed, for a user: in Czech for what users meet, else the system's words.
std::string fileFailureReason(int error);

// Appends the record of `time` and the window's received text to the file at `path`, as
// appendWhole does: the reason when it fails. A record is "CAS ZAPISU : hh:mm:ss" CR LF
// "ZAPIS HODNOT : " CR LF, the text, CR LF.
std::optional<std::string> appendRecord(const char* path, TimeOfDay time,
                                        const ReaderWindow& window);

// Takes the time first, then writes the record to DATA.TXT, the text straight from where the
// window holds it; a failure is reported to the window and changes nothing else.
void saveValue(ReaderWindow& window, const Clock& clock);

}  // namespace reading
