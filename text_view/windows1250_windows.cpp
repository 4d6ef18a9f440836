// SPDX-License-Identifier: GPL-3.0-or-later
// Through Windows' own table: Qt for Windows is built without ICU, and its converter knows no
// code page by name.
#include "windows1250.h"

#include <windows.h>

namespace text_view {

std::optional<QChar> windows1250Character(unsigned char byte) {
    const char single = static_cast<char>(byte);
    wchar_t decoded[2] = {};
    if (MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &single, 1, decoded, 2) != 1)
        return std::nullopt;
    return QChar(static_cast<char16_t>(decoded[0]));
}

}  // namespace text_view
