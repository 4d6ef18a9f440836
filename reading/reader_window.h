// SPDX-License-Identifier: GPL-3.0-or-later
// What the reading logic needs of the window, and what it keeps between events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reception.h"
#include "reception_times.h"
#include "serial_line.h"
#include "serial_settings.h"

namespace reading {

struct ReaderState {
    std::int16_t portNumber = 0;  // the port being read, 0 while there is none
    // What was last said about the port's device having gone (Unknown while it has not):
    // the status shows "COM CHYBA" until it is back.
    LineFailure shownLoss = LineFailure::Unknown;
    Reception reception{};
    // A byte's time on the line opened last (see byteTimeNs), for when its device is back.
    std::int64_t byteTimeNs = 0;
    // The clocks that stamp each tick's end and the reception's events.
    TickClock clock = readClocks;
};

inline constexpr std::string_view kStatusOff = "COM VYPNUT";
inline constexpr std::string_view kStatusOn = "COM ZAPNUT";
inline constexpr std::string_view kStatusError = "COM CHYBA";

class ReaderWindow {
public:
    virtual ~ReaderWindow() = default;
    // The current texts of the six settings boxes, as UTF-8.
    virtual SettingTexts settingTexts() const = 0;
    virtual void showStatus(std::string_view status) = 0;
    // Beside the status, in Czech: which device the port is, or why it failed; empty clears it.
    virtual void explainStatus(std::string_view explanation) = 0;
    // The received text: the bytes as they arrived, with CR LF line breaks.
    virtual void appendReceived(std::string_view bytes) = 0;
    virtual void repaintReceived() = 0;
    // The end of a tick's drain (each tick while a port is in use, and a stop's), at `stamp`,
    // having read `bytesRead` bytes from the line: the lines it brought are timed by it.
    virtual void receivedTickEnded(const TickStamp& /*stamp*/, std::size_t /*bytesRead*/) {}
    // A start that opened its port, a stop, a device lost: the stretches without samples.
    virtual void receptionChanged(const ReceptionEvent& /*event*/) {}
    virtual void clearReceived() = 0;
    // The received text's length in bytes, and the text written to `fd` at its offset: false,
    // with errno set, on a failure.
    virtual std::size_t receivedSize() const = 0;
    virtual bool writeReceived(int fd) const = 0;
    // Tells the user that `file` (DATA.TXT's full path) could not be written, and why (in
    // Czech), without waiting for them.
    virtual void reportSaveFailure(std::string_view file, std::string_view reason) = 0;
    // Ends the program now, without the window-close steps.
    virtual void endProgram() = 0;
};

}  // namespace reading
