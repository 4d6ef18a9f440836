// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "shown_text.h"

namespace text_view {

namespace {

// Where the model's line (or piece) holding `offset` starts, and where the next one starts.
TextUnit lineAround(const reading::ReceivedLines& text, std::size_t offset) {
    const std::size_t line = text.pieceAt(offset);
    // The last piece has no next start to ask for, so its unit runs to the text's end.
    const std::size_t next = line + 1 < text.pieceCount() ? text.start(line + 1) : text.size();
    return {text.start(line), next};
}

// A word or sentence: QTextBoundaryFinder within the line, whose bytes are one character each.
TextUnit withinLine(const reading::ReceivedLines& text, std::size_t offset,
                    QTextBoundaryFinder::BoundaryType type) {
    const std::size_t line = text.pieceAt(offset);
    const std::size_t start = text.start(line), end = text.end(line);
    // On the line break: the break is a unit of its own (empty at the text's end).
    if (offset >= end) return {end, lineAround(text, offset).end};
    QTextBoundaryFinder finder(type, shownBytes(text.text(line)));
    finder.setPosition(static_cast<qsizetype>(offset - start));
    const qsizetype before =
        finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // Both searches begin at the offset itself, though the one backwards may have moved the
    // finder. In a line "ab cd" that starts at byte 10, offset 14 is column 4: the boundaries
    // around it are 3 and 5, so the word is 13 to 15.
    finder.setPosition(static_cast<qsizetype>(offset - start));
    const qsizetype after = finder.toNextBoundary();
    // The finder answers -1 when it has no boundary that way; the unit then stops at the line's
    // own start or end.
    return {start + static_cast<std::size_t>(std::max<qsizetype>(before, 0)),
            after < 0 ? end : start + static_cast<std::size_t>(after)};
}

}  // namespace

TextUnit unitAt(const reading::ReceivedLines& text, std::size_t offset,
                QAccessible::TextBoundaryType boundary) {
    // An offset past the end counts as the end, so the lookups below stay within the text.
    offset = std::min(offset, text.size());
    switch (boundary) {
        case QAccessible::CharBoundary: return {offset, text.nextCharacter(offset)};
        case QAccessible::WordBoundary: return withinLine(text, offset, QTextBoundaryFinder::Word);
        case QAccessible::SentenceBoundary:
            return withinLine(text, offset, QTextBoundaryFinder::Sentence);
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary: return lineAround(text, offset);
        case QAccessible::NoBoundary: return {0, text.size()};
    }
    return {offset, offset};
}

TextUnit unitBefore(const reading::ReceivedLines& text, std::size_t offset,
                    QAccessible::TextBoundaryType boundary) {
    const TextUnit at = unitAt(text, offset, boundary);
    // Nothing comes before a unit that starts at 0, and returning here also keeps `at.start - 1`
    // from wrapping round.
    if (at.start == 0 || boundary == QAccessible::NoBoundary) return {0, 0};
    return unitAt(
        text,
        boundary == QAccessible::CharBoundary ? text.previousCharacter(at.start) : at.start - 1,
        boundary);
}

TextUnit unitAfter(const reading::ReceivedLines& text, std::size_t offset,
                   QAccessible::TextBoundaryType boundary) {
    const TextUnit at = unitAt(text, offset, boundary);
    if (at.end >= text.size() || boundary == QAccessible::NoBoundary)
        return {text.size(), text.size()};
    // A unit's end is exclusive, so it is already an offset inside the next unit.
    return unitAt(text, at.end, boundary);
}

QString accessibleText(const reading::ReceivedLines& text, std::size_t start, std::size_t end) {
    start = std::min(start, text.size());
    // `start` is cut to the size first, so the upper bound is never below it, as std::clamp
    // requires. An `end` before `start` gives an empty range: 10 to 4 becomes 10 to 10.
    end = std::clamp(end, start, std::min(text.size(), start + kMaxAccessibleCharacters));
    return shownText(text, start, end, LineBreaks::ByteForByte);
}

}  // namespace text_view
