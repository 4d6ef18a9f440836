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

// "CAS ZAPISU : hh:mm:ss" CR LF "ZAPIS HODNOT : " CR LF, the text, CR LF.
std::string valueLogRecord(TimeOfDay time, std::string_view receivedText);

// Appends `bytes` to the file at `path` (created if missing) under an exclusive lock, or without
// one where the file system has none. When that fails, the file is cut back to its length
// before and the reason is returned, in Czech where a user meets it.
std::optional<std::string> appendWhole(const char* path, std::string_view bytes);

// Takes the time first, then reads the received text once, and appends the record to
// DATA.TXT; a failure is reported to the window and changes nothing else.
void saveValue(ReaderWindow& window, const Clock& clock);

}  // namespace reading
