// SPDX-License-Identifier: GPL-3.0-or-later
// A line of Text4 broken into rows at a width, as Qt's text boxes wrap it: at the line-breaking
// opportunities of Unicode's rules (after a blank, a hyphen, a dash, a slash or a soft hyphen)
// where what follows would cross the width, within a word too long for a row of its own.
// Blanks at a row's end may reach past the width; a tab after such blanks starts the next row.
// Breaking a line costs a look-up and an addition a byte, and finding the opportunities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shown_glyphs.h"

namespace text_view {

class WrappedLine {
public:
    WrappedLine(std::string_view text, const ShownGlyphs& glyphs, qreal width);

    std::size_t length() const { return length_; }
    int rowCount() const { return static_cast<int>(starts_.size()); }
    // The row holding column `column`; the line's end is on its last row.
    int rowOf(std::size_t column) const;
    std::size_t rowStart(int row) const { return starts_[static_cast<std::size_t>(row)]; }
    // The next row's start, or the line's length for the last row.
    std::size_t rowEnd(int row) const;
    // The last column where a click on `row` puts the caret: a wrapped row's end is the next
    // row's start, so the caret stays before the row's last character.
    std::size_t lastCaretColumn(int row) const;
    // Where End takes the caret on `row` of the line `text`, as in Qt's text boxes: before the
    // blank that a wrapped row ends in, else the row's end, so that a selection to it takes the
    // whole row.
    std::size_t endColumn(int row, std::string_view text) const;

private:
    std::vector<std::uint32_t> starts_;  // a line holds at most a piece's bytes
    std::size_t length_ = 0;
};

}  // namespace text_view
