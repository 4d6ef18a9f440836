// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_selection.h"

#include "accessible_text.h"
#include "shown_text.h"

namespace text_view {

namespace {

bool isWordByte(char byte) {
    const QChar shown = shownCharacter(static_cast<unsigned char>(byte));
    return shown.isLetterOrNumber() || shown == u'_';
}

// Whether a line ends just before `offset`, the text's start counting as such an end.
bool lineEndsBefore(const reading::ReceivedLines& text, std::size_t offset) {
    return offset == 0 || text.lineBreakEndsAt(offset);
}

}  // namespace

TextSelection TextSelection::wordAt(const reading::ReceivedLines& text, std::size_t offset) {
    const std::string_view bytes = text.bytes();
    std::size_t from = std::min(offset, bytes.size()), to = from;
    while (from > 0 && isWordByte(bytes[from - 1])) --from;
    while (to < bytes.size() && isWordByte(bytes[to])) ++to;
    if (from == to && to < bytes.size() && !text.isLineBreakAt(to)) ++to;  // a lone sign or blank
    return {from, to, bytes.size()};
}

// From the piece at `offset` out to the line breaks around it: the pieces of a long line are
// the model's, and the user sees one line.
TextSelection TextSelection::lineAt(const reading::ReceivedLines& text, std::size_t offset) {
    constexpr std::string_view lineBreak = reading::ReceivedLines::kLineBreak;
    const std::string_view bytes = text.bytes();
    const TextUnit piece = unitAt(text, offset, QAccessible::ParagraphBoundary);
    std::size_t start = piece.start, end = piece.end;
    if (!lineEndsBefore(text, start)) {
        const std::size_t before = bytes.substr(0, start).rfind(lineBreak);
        start = before == std::string_view::npos ? 0 : before + lineBreak.size();
    }
    if (end < bytes.size() && !lineEndsBefore(text, end)) {
        const std::size_t after = bytes.find(lineBreak, end);
        end = after == std::string_view::npos ? bytes.size() : after + lineBreak.size();
    }
    return {start, end, bytes.size()};
}

}  // namespace text_view
