// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_settings.h"

#include <limits>

#include "leading_number.h"

namespace reading {

namespace {

// Turns the settings boxes' texts into the numbers a start uses: each text passes through
// leadingNumber and then this range check, and one number that does not fit leaves the whole
// result empty.
template <typename Int>
std::optional<Int> fitting(double value) {
    // Written so that NaN and the infinities fail too.
    if (!(value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max()))
        return std::nullopt;
    // Any fraction is dropped toward zero; the check above must come first, since converting a
    // double outside Int's range is undefined.
    return static_cast<Int>(value);
}

}  // namespace

std::optional<std::int16_t> portFromText(std::string_view text) {
    const auto number = fitting<std::int32_t>(leadingNumber(text));
    if (!number) return std::nullopt;
    // Masking wraps instead of refusing: 9 gives port 1, and -1 gives 7.
    return static_cast<std::int16_t>(*number & 7);
}

std::optional<SerialSettings> settingsFromTexts(const SettingTexts& texts) {
    const auto port = portFromText(texts[0]);
    const auto baud = fitting<std::int32_t>(leadingNumber(texts[1]));
    const auto parity = fitting<std::int16_t>(leadingNumber(texts[2]));
    const auto dataBits = fitting<std::int16_t>(leadingNumber(texts[3]));
    const auto stopBits = fitting<std::int16_t>(leadingNumber(texts[4]));
    const auto bufferSize = fitting<std::int16_t>(leadingNumber(texts[5]));
    if (!port || !baud || !parity || !dataBits || !stopBits || !bufferSize) return std::nullopt;
    return SerialSettings{*port, *baud, *parity, *dataBits, *stopBits, *bufferSize};
}

}  // namespace reading
