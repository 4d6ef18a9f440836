// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_glyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "shown_text.h"

namespace text_view {

ShownGlyphs::ShownGlyphs(const QFont& font, const QPaintDevice* device)
    : ascent_(QFontMetricsF(font, device).ascent()),
      rowHeight_(std::max(1, QFontMetrics(font, device).lineSpacing())) {
    for (int byte = 0; byte < 256; ++byte) {
        QTextLayout layout(QString(shownCharacter(static_cast<unsigned char>(byte))), font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Alone, a soft hyphen ends its row: Qt shows it as a hyphen, whose width the row's
        // natural width counts. Within a row it is nothing, 0 pixels wide.
        const bool softHyphen = byte == kSoftHyphen;
        // The soft hyphen's own entry in glyphs_ keeps its defaults, no glyph and no advance, so
        // measuring a row adds nothing for it.
        Glyph& glyph = softHyphen ? rowEndHyphen_ : glyphs_[static_cast<std::size_t>(byte)];
        glyph.advance = softHyphen ? line.naturalTextWidth() : line.cursorToX(1);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // Blanks need nothing drawn; a tab's advance depends on where it stands.
        if (isBlank(static_cast<unsigned char>(byte)) || runs.isEmpty() ||
            runs.front().glyphIndexes().isEmpty())
            continue;
        const QRawFont rawFont = runs.front().rawFont();
        // Each font is stored once, so draw() can tell a change of font by comparing indexes.
        // fontAscents_ grows in the same step, as baselineOf() looks up both by one index.
        auto known = std::find(fonts_.begin(), fonts_.end(), rawFont);
        if (known == fonts_.end()) {
            known = fonts_.insert(fonts_.end(), rawFont);
            fontAscents_.push_back(rawFont.ascent());
        }
        glyph.font = static_cast<int>(known - fonts_.begin());
        glyph.index = runs.front().glyphIndexes().front();
    }
}

// Adds up from the row's start because a tab's width depends on where it begins: after 10 pixels
// of text it goes to 80, after 90 to 160. A column past the row's end gives the whole row's width,
// without any row-end hyphen.
qreal ShownGlyphs::xOf(std::string_view row, std::size_t column) const {
    qreal x = 0;
    for (unsigned char byte : row.substr(0, column)) x = advanced(x, byte);
    return x;
}

// The middle of a character divides its two sides. With two characters 10 pixels wide, x = 4 gives
// column 0, 5 gives 1 and 15 gives 2, the row's length. An x left of the row gives 0.
std::size_t ShownGlyphs::columnAt(std::string_view row, qreal x) const {
    qreal left = 0;
    for (std::size_t column = 0; column < row.size(); ++column) {
        const qreal right = advanced(left, static_cast<unsigned char>(row[column]));
        if (x < (left + right) / 2) return column;
        left = right;
    }
    return row.size();
}

// Starting from the font's own ascent gives an empty or blank row a baseline too.
qreal ShownGlyphs::baselineOf(std::string_view row) const {
    qreal baseline = ascent_;
    for (unsigned char byte : row)
        if (const int font = glyphs_[byte].font; font != kNoGlyph)
            baseline = std::max(baseline, fontAscents_[static_cast<std::size_t>(font)]);
    return baseline;
}

void ShownGlyphs::draw(QPainter& painter, QPointF topLeft, std::string_view row, std::size_t from,
                       std::size_t to) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    int runFont = kNoGlyph;
    // One glyph run for each stretch of glyphs from the same font.
    const auto drawRun = [&] {
        // Also covers the first call, when runFont is still kNoGlyph and must not index fonts_.
        if (indexes.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(fonts_[static_cast<std::size_t>(runFont)]);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(topLeft, run);
        indexes.clear();
        positions.clear();
    };
    const qreal baseline = baselineOf(row);
    qreal x = 0;
    to = std::min(to, row.size());
    // The inner minimum keeps the unsigned subtraction from wrapping when `from` lies past `to`.
    indexes.reserve(static_cast<qsizetype>(to - std::min(from, to)));
    positions.reserve(indexes.capacity());
    // Starts at column 0 even when `from` is further on, since x needs the advances of all the
    // characters before it.
    for (std::size_t column = 0; column < to; ++column) {
        const auto byte = static_cast<unsigned char>(row[column]);
        const bool rowEndHyphen = byte == kSoftHyphen && column + 1 == row.size();
        const Glyph& glyph = rowEndHyphen ? rowEndHyphen_ : glyphs_[byte];
        if (column >= from && glyph.font != kNoGlyph) {
            if (glyph.font != runFont) {
                // The collected glyphs go out before runFont changes, as drawRun() takes their
                // font from it. Glyphs from fonts 0, 0, 1, 0 make three runs; a blank between two
                // glyphs of one font splits nothing.
                drawRun();
                runFont = glyph.font;
            }
            indexes.append(glyph.index);
            positions.append(QPointF(x, baseline));
        }
        x = advanced(x, byte);
    }
    // No change of font follows the last stretch, so it is drawn here.
    drawRun();
}

}  // namespace text_view
