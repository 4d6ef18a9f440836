// SPDX-License-Identifier: GPL-3.0-or-later
// How the received bytes look in Text4.
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

#include "received_lines.h"

namespace text_view {

// Each byte as its Windows-1250 character. Byte 0 shows as U+25CB (○) and the bytes that
// Windows-1250 leaves undefined as U+FFFD, so that nothing after them is hidden; the received
// bytes themselves are kept unchanged in the model.
QString shownBytes(std::string_view bytes);
QChar shownCharacter(unsigned char byte);

enum class LineBreaks {
    Newline,     // each line break as one '\n', as text is copied
    ByteForByte  // each byte of a line break kept, so that character offsets are byte offsets
};

// The received text from byte `from` to byte `to`, as shown.
QString shownText(const reading::ReceivedLines& text, std::size_t from, std::size_t to,
                  LineBreaks lineBreaks);

}  // namespace text_view
