// SPDX-License-Identifier: GPL-3.0-or-later
// The six line settings, read from the texts of the settings combo boxes at a start.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reading {

struct SerialSettings {
    std::int16_t port = 0;  // 0 to 7: the text's number AND 7
    std::int32_t baud = 0;
    std::int16_t parity = 0;
    std::int16_t dataBits = 0;
    std::int16_t stopBits = 0;
    std::int16_t bufferSize = 0;
};

// The texts of the port, baud, parity, data bits, stop bits and buffer size boxes, in order.
using SettingTexts = std::array<std::string, 6>;

// Each text's leading number. Empty when a number does not fit the width it is passed on in
// (the port's before masking, the baud rate's: 32-bit signed; the other four: 16-bit signed).
std::optional<SerialSettings> settingsFromTexts(const SettingTexts& texts);

// The port that a port box's text names, as a start reads it (0 to 7); empty when its number
// does not fit.
std::optional<std::int16_t> portFromText(std::string_view text);

}  // namespace reading
