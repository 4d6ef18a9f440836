// SPDX-License-Identifier: GPL-3.0-or-later
// What Text4's rows are measured and drawn from: the glyph table of the view's font and the
// lines broken into rows at the view's width, each kept until its text grows. One call, reset,
// brings both up to date when the font, the pixel ratio or the width changes; the view keeps
// nothing of its own that depends on them.
#pragma once

#include <QFont>
#include <QPointF>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "shown_glyphs.h"
#include "wrapped_line.h"

class QPainter;
class QPaintDevice;
class QPalette;

namespace text_view {

class RowRenderer {
public:
    RowRenderer(const QFont& font, const QPaintDevice* device, qreal width);

    // Lays the font out again when it or the device's pixel ratio differs from the last, and
    // breaks the lines again when that or the width does.
    void reset(const QFont& font, const QPaintDevice* device, qreal width);
    // The text is gone: no line's rows hold any more.
    void forgetLines() { wrapped_.clear(); }

    // Piece `line` broken into rows from byte `start` on, whose bytes are `text`; pieces far
    // from `topLine` are let go of when many are kept.
    std::shared_ptr<const WrappedLine> rowsOf(std::size_t line, std::size_t start,
                                              std::string_view text, std::size_t topLine) const;
    // Where the rows of piece `line` were last broken from, if they are still kept.
    std::optional<std::size_t> startOf(std::size_t line) const;
    qreal width() const { return width_; }
    int rowHeight() const { return glyphs_.rowHeight(); }
    qreal xOf(std::string_view row, std::size_t column) const { return glyphs_.xOf(row, column); }
    std::size_t columnAt(std::string_view row, qreal x) const { return glyphs_.columnAt(row, x); }
    // How a row ends, for its highlight as Qt draws it: the blanks a wrapped row was broken
    // at show none, a selected line break shows a blank's width.
    enum class RowEnd { Wrapped, Text, SelectedLineBreak };
    // Draws a row holding `row` whose left edge and top are at `topLeft`, with its columns
    // `selectedFrom` to `selectedTo` selected, in the colours of `palette`.
    void drawRow(QPainter& painter, QPointF topLeft, std::string_view row, std::size_t selectedFrom,
                 std::size_t selectedTo, const QPalette& palette, RowEnd end = RowEnd::Text) const;

private:
    QFont font_;
    qreal pixelRatio_;
    qreal width_;
    ShownGlyphs glyphs_;
    struct Broken {
        std::size_t start = 0;
        std::shared_ptr<const WrappedLine> rows;
    };
    mutable std::unordered_map<std::size_t, Broken> wrapped_;
};

}  // namespace text_view
