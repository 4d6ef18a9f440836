// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_moves.h"

#include <QTextLayout>

#include "shown_text.h"

namespace text_view {

namespace {

// The line around `offset`, as far as the pieces either side of its own: a word never spans
// more than a piece's bytes before Qt's layout would break it anyway.
struct Around {
    std::size_t start = 0, end = 0;
};

Around aroundOf(const reading::ReceivedLines& text, std::size_t offset) {
    const std::size_t piece = text.pieceAt(offset);
    Around around{text.start(piece), text.end(piece)};
    if (piece > 0 && !text.lineBreakEndsAt(around.start)) around.start = text.start(piece - 1);
    if (piece + 1 < text.pieceCount() && text.start(piece + 1) == around.end)
        around.end = text.end(piece + 1);
    return around;
}

// Qt's own word stops, within the part of the line around `offset`.
std::size_t movedInLine(const reading::ReceivedLines& text, std::size_t offset, bool forward) {
    const Around around = aroundOf(text, offset);
    QTextLayout layout(shownBytes(text.bytes().substr(around.start, around.end - around.start)));
    const int at = static_cast<int>(offset - around.start);
    const int moved = forward ? layout.nextCursorPosition(at, QTextLayout::SkipWords)
                              : layout.previousCursorPosition(at, QTextLayout::SkipWords);
    return around.start + static_cast<std::size_t>(moved);
}

}  // namespace

std::size_t nextWordStart(const reading::ReceivedLines& text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (text.isLineBreakAt(offset)) return offset + reading::ReceivedLines::kLineBreak.size();
    return movedInLine(text, offset, true);
}

std::size_t previousWordStart(const reading::ReceivedLines& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    if (text.lineBreakEndsAt(offset)) return offset - reading::ReceivedLines::kLineBreak.size();
    return movedInLine(text, offset, false);
}

}  // namespace text_view
