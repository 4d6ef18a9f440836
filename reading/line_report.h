// What the user is told, in Czech, about a port: which device it is, why it could not be
// opened or was lost, and what to do. The status text itself stays one of the three.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reader_window.h"
#include "serial_line.h"

namespace reading {

// "COM1: /dev/ttyUSB0", or that the port stands for no device; for port 0, that there is none.
// Empty when the library can't tell.
std::string portDescription(std::int16_t port, const std::optional<std::string>& device);

// Why port `port` on `device` failed, with what to do where there is something to do; empty
// for a failure the library does not name.
std::string failureExplanation(LineFailure failure, std::int16_t port,
                               const std::optional<std::string>& device, std::int32_t baud);

// Puts `explanation` beside the status and, unless it is empty, as one line on standard error.
void reportLineProblem(ReaderWindow& window, std::string_view explanation);

}  // namespace reading
