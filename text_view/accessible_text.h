// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's text as accessibility tools ask for it: units around an offset (characters, words,
// sentences, lines, paragraphs) found from the model's line index, so that an answer costs the
// same however much text is held; ranges capped well under the accessibility bus's message
// limit; and byte offsets given to Qt's int API clamped, never wrapped.
#pragma once

#include <QAccessible>
#include <QString>
#include <climits>
#include <cstddef>

#include "received_lines.h"

namespace text_view {

// The most characters one answer carries (a UTF-8 message of at most 3 MiB, against the bus's
// 128 MiB).
inline constexpr std::size_t kMaxAccessibleCharacters = std::size_t{1} << 20;

inline int clampedOffset(std::size_t offset) {
    return offset > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(offset);
}

struct TextUnit {
    std::size_t start = 0, end = 0;
};

// The unit of kind `boundary` that holds `offset`; a line and a paragraph run to the next
// line's start (their line break included), and a line longer than the model's pieces counts
// piece by piece.
TextUnit unitAt(const reading::ReceivedLines& text, std::size_t offset,
                QAccessible::TextBoundaryType boundary);
// The unit just before or just after that one; empty at either end of the text.
TextUnit unitBefore(const reading::ReceivedLines& text, std::size_t offset,
                    QAccessible::TextBoundaryType boundary);
TextUnit unitAfter(const reading::ReceivedLines& text, std::size_t offset,
                   QAccessible::TextBoundaryType boundary);

// The text from `start` to `end` as accessibility tools get it, cut to the cap.
QString accessibleText(const reading::ReceivedLines& text, std::size_t start, std::size_t end);

}  // namespace text_view
