// SPDX-License-Identifier: GPL-3.0-or-later
// Through Windows' own table, as the received-text box decodes there.
#include <windows.h>

#include "shown_bytes.h"

namespace reading {

std::optional<char32_t> windows1250CodePoint(unsigned char byte) {
    const char single = static_cast<char>(byte);
    wchar_t decoded[2] = {};
    if (MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &single, 1, decoded, 2) != 1)
        return std::nullopt;
    return static_cast<char32_t>(decoded[0]);
}

}  // namespace reading
