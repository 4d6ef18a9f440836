// SPDX-License-Identifier: GPL-3.0-or-later
#include "wrapped_line.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "shown_text.h"

namespace text_view {

namespace {

bool isWordOrBlank(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || ShownGlyphs::isBlank(static_cast<unsigned char>(byte));
}

// Where a row may start, by Unicode's line-breaking rules, as Qt's layout finds them. ASCII
// letters, digits and blanks alone break only after blanks, which the wrapping sees for itself:
// the rules are not asked for them, which spares most of the cost of wrapping what a PICAXE
// sends.
std::vector<bool> breakOpportunities(std::string_view text) {
    std::vector<bool> opportunities(text.size() + 1, false);
    if (std::all_of(text.begin(), text.end(), isWordOrBlank)) return opportunities;
    const QString shown = shownBytes(text);  // one character a byte
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            opportunities[static_cast<std::size_t>(at)] = true;
    return opportunities;
}

}  // namespace

WrappedLine::WrappedLine(std::string_view text, const ShownGlyphs& glyphs, qreal width)
    : starts_{0}, length_(text.size()) {
    const std::vector<bool> opportunities = breakOpportunities(text);
    std::size_t rowStart = 0, lastOpportunity = 0;
    bool rowEnded = false;  // by a tab that reached past the width
    qreal x = 0;
    const auto startRowAt = [&](std::size_t column) {
        starts_.push_back(static_cast<std::uint32_t>(column));
        rowStart = column;
    };
    for (std::size_t column = 0; column < text.size(); ++column) {
        const auto byte = static_cast<unsigned char>(text[column]);
        if (rowEnded) {
            startRowAt(column);
            x = 0;
            rowEnded = false;
        }
        // Qt's layout ends a word at a blank whatever the rules say (they keep "-5 10" together).
        if (opportunities[column] ||
            (column > 0 && !ShownGlyphs::isBlank(byte) &&
             ShownGlyphs::isBlank(static_cast<unsigned char>(text[column - 1]))))
            lastOpportunity = column;
        if (byte == ' ') {  // blanks may reach past the width
            x = glyphs.advanced(x, byte);
            continue;
        }
        if (byte == '\t') {
            // Qt takes each tab on its own: one after blanks past the width starts a row, and
            // one that reaches past the width ends its row.
            if (x > width && column > rowStart) {
                startRowAt(column);
                x = 0;
            }
            x = glyphs.advanced(x, byte);
            rowEnded = x > width && column > rowStart;
            continue;
        }
        // A row that breaks after a soft hyphen shows a hyphen, which must fit too.
        const auto reach = [&] {
            return byte == ShownGlyphs::kSoftHyphen ? x + glyphs.rowEndHyphenWidth()
                                                    : glyphs.advanced(x, byte);
        };
        if (reach() > width && column > rowStart) {
            // The word goes to a new row; one too long for a row is broken where it crosses.
            startRowAt(lastOpportunity > rowStart ? lastOpportunity : column);
            x = glyphs.xOf(text.substr(rowStart, column - rowStart), column - rowStart);
            if (reach() > width && column > rowStart) {
                startRowAt(column);
                x = 0;
            }
        }
        x = glyphs.advanced(x, byte);
    }
}

int WrappedLine::rowOf(std::size_t column) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), column);
    return static_cast<int>(after - starts_.begin()) - 1;
}

std::size_t WrappedLine::rowEnd(int row) const {
    return row + 1 < rowCount() ? starts_[static_cast<std::size_t>(row) + 1] : length_;
}

std::size_t WrappedLine::lastCaretColumn(int row) const {
    return row + 1 < rowCount() ? rowEnd(row) - 1 : length_;
}

std::size_t WrappedLine::endColumn(int row, std::string_view text) const {
    const std::size_t end = rowEnd(row);
    const bool wrappedAfterBlank =
        row + 1 < rowCount() && ShownGlyphs::isBlank(static_cast<unsigned char>(text[end - 1]));
    return wrappedAfterBlank ? end - 1 : end;
}

}  // namespace text_view
