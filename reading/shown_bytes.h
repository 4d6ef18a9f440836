// SPDX-License-Identifier: GPL-3.0-or-later
// Received bytes as the received-text box shows them: each byte as its Windows-1250 character,
// byte 0 as ○ and the bytes the code page leaves undefined as U+FFFD; from the system's own
// conversion (the C library's iconv, or Windows' own table), for the box and the exports alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reading {

// The code point the code page gives `byte`; nothing when the conversion calls it invalid.
std::optional<char32_t> windows1250CodePoint(unsigned char byte);

// The character `byte` is shown as.
char32_t shownCodePoint(unsigned char byte);

// `bytes` appended to `utf8` as shown.
void appendShownUtf8(std::string& utf8, std::string_view bytes);

}  // namespace reading
