// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_text.h"

#include <array>

#include "shown_bytes.h"

namespace text_view {

namespace {

using ShownCharacters = std::array<QChar, 256>;

// The code page has nothing beyond the Basic Multilingual Plane: one QChar a byte.
ShownCharacters buildTable() {
    ShownCharacters table{};
    for (int byte = 0; byte < 256; ++byte)
        table[static_cast<std::size_t>(byte)] =
            QChar(static_cast<char16_t>(reading::shownCodePoint(static_cast<unsigned char>(byte))));
    return table;
}

const ShownCharacters& shownCharacters() {
    // Built on the first call and kept until the program ends, so the reference stays valid; C++
    // makes simultaneous first calls wait for the one building it.
    static const ShownCharacters table = buildTable();
    return table;
}

void appendShown(QString& shown, std::string_view bytes) {
    const ShownCharacters& table = shownCharacters();
    // The loop variable is unsigned because a plain char may be signed, and byte 0xE9 would then
    // be a negative index.
    for (unsigned char byte : bytes) shown.append(table[byte]);
}

}  // namespace

QChar shownCharacter(unsigned char byte) { return shownCharacters()[byte]; }

// One character a byte, so a position in the result is also an offset into `bytes`.
QString shownBytes(std::string_view bytes) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    appendShown(shown, bytes);
    return shown;
}

QString shownText(const reading::ReceivedLines& text, std::size_t from, std::size_t to,
                  LineBreaks lineBreaks) {
    const std::size_t end = std::min(to, text.size());
    QString shown;
    // Room for one character a byte; a `from` past the end reserves nothing instead of wrapping
    // round.
    shown.reserve(static_cast<qsizetype>(end - std::min(from, end)));
    text.forEachRun(
        from, end, [&](std::string_view run) { appendShown(shown, run); },
        [&](std::string_view lineBreak) {
            // Line breaks bypass the table in both modes. With Newline a break counts as one
            // character whatever its length, so only ByteForByte suits callers that turn positions
            // in the result back into byte offsets.
            if (lineBreaks == LineBreaks::Newline)
                shown += u'\n';
            else
                shown += QLatin1String(lineBreak.data(), static_cast<qsizetype>(lineBreak.size()));
        });
    return shown;
}

}  // namespace text_view
