// SPDX-License-Identifier: GPL-3.0-or-later
// Received bytes as UTF-8 text, each byte as the received-text box shows it: its Windows-1250
// character, byte 0 as ○ and the bytes the code page leaves undefined as U+FFFD. Without Qt,
// from the system's own conversion (the box's is Qt's, which has it from ICU).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace inputs {

// The code point the code page gives `byte`; nothing when the conversion calls it invalid.
std::optional<char32_t> windows1250CodePoint(unsigned char byte);

// `bytes` appended to `utf8` as shown.
void appendShownUtf8(std::string& utf8, std::string_view bytes);

}  // namespace inputs
