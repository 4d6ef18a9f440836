// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told, in Czech, about a port: which device it is, why it could not be
// opened or was lost, what to do, and while it is open, what has come. The status text itself
// stays one of the three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reader_window.h"
#include "serial_line.h"

namespace reading {

// A count with its Czech noun: counted(1, "bajt", "bajty", "bajtů") is "1 bajt", 2 gives
// "2 bajty", 5 "5 bajtů".
std::string counted(std::uint64_t count, const char* one, const char* few, const char* many);

// What the library tells of a port's device, each part nothing where it can't tell.
struct PortFacts {
    std::optional<std::string> device;  // empty: the port stands for none
    std::optional<DeviceIdentity> identity;
    std::optional<PortHolder> holder;
};

// Asks the library what it can tell of port `port` (1 to 7); the holder when `lookForHolder`
// and the device is there: the search goes through the whole system (some 10 ms).
PortFacts portFacts(SerialLine& line, std::int16_t port, bool lookForHolder);

// "COM2: /dev/ttyUSB0 – FT232R USB UART (FTDI)", "COM1: /dev/ttyS0 – port počítače",
// "COM3: /dev/ttyUSB5 – nepřipojeno" or "COM3: žádné zařízení", and another program that holds
// it. Empty when the library can't tell the device.
std::string portDescription(std::int16_t port, const PortFacts& facts);

// For a port box text that gives no port 1 to 7 ("8", "COM3"): says so, quoting it.
std::string portTextProblem(std::string_view text);

// The device that port `port` stands for, as SerialLine::deviceOf tells it.
using DeviceOfPort = std::function<std::optional<std::string>(std::int16_t port)>;

// When the port box's text may mean another port than the one it reads as, which: a number
// above 7 ("12 se čte jako port 4; COM12 ze Správce zařízení je zde port 2."), Device Manager's
// name ("COM12 ze Správce zařízení je zde port 2.") or a device's path ("/dev/ttyUSB0 je zde
// port 2."), each part only where it holds. Empty for other texts, which cost no look.
std::string typedPortHint(std::string_view text, const DeviceOfPort& deviceOf);

// Why port `port` on `device` failed, with what to do where there is something to do; empty
// for a failure the library does not name.
std::string failureExplanation(LineFailure failure, std::int16_t port,
                               const std::optional<std::string>& device, std::int32_t baud);

// Puts `explanation` beside the status and, unless it is empty, as one line on standard error.
void reportLineProblem(ReaderWindow& window, std::string_view explanation);

// After a start that left state.portNumber as it opened it (0: none): why it failed, also on
// standard error; or which port is open with which settings, from which on the poll keeps the
// status tooltip up to date through `state.reception`.
void reportStart(ReaderState& state, SerialLine& line, ReaderWindow& window,
                 const SettingTexts& texts, const std::optional<SerialSettings>& settings);

// After a poll of an open port that read `arrived` bytes: the count in the status tooltip, and
// once the line has been silent for kSilentPollsBeforeHint polls, a hint to check the port and
// the rate (with another program that holds the port, if one does).
void noteReception(ReaderState& state, SerialLine& line, ReaderWindow& window, std::size_t arrived);

// After the port's device came back: the tooltip again, the device looked at anew (a replug may
// give it another name), the count going on from where it was.
void resumeReception(ReaderState& state, SerialLine& line, ReaderWindow& window);

// The status tooltip of an open port.
std::string receptionReport(const Reception& reception);

}  // namespace reading
