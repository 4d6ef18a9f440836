// SPDX-License-Identifier: GPL-3.0-or-later
// How each byte of the received text is drawn in Text4's font: its glyph, from the font that
// has it (a fallback where the font lacks the character), and its advance. Qt lays out each of
// the 256 characters once, when the font is set; after that a row is measured, broken and
// drawn from this table alone, which costs a small fraction of laying the text out. The
// characters are not shaped together: Windows-1250 text is Latin and symbols, which need no
// shaping to be legible, and all that is lost is kerning. A soft hyphen (byte 0xAD) is drawn as
// Qt draws it: nothing within a row, a hyphen at a row's end.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;

namespace text_view {

class ShownGlyphs {
public:
    ShownGlyphs(const QFont& font, const QPaintDevice* device);

    // Where the next character starts when `byte`'s starts at `x`: a tab goes on to the next
    // tab stop, as in Qt's text boxes.
    qreal advanced(qreal x, unsigned char byte) const {
        if (byte == '\t') return kTabStop * (std::floor(x / kTabStop) + 1);
        return x + glyphs_[byte].advance;
    }
    static bool isBlank(unsigned char byte) { return byte == ' ' || byte == '\t'; }
    static constexpr unsigned char kSoftHyphen = 0xAD;
    // The hyphen a row that ends in a soft hyphen shows after its last character.
    qreal rowEndHyphenWidth() const { return rowEndHyphen_.advance; }
    // The height of a row, in whole pixels as Qt's text boxes space their lines.
    int rowHeight() const { return rowHeight_; }

    // Where column `column` of a row holding `row` starts, from the row's left edge.
    qreal xOf(std::string_view row, std::size_t column) const;
    // The column nearest to `x` in a row holding `row` (0 to the row's length).
    std::size_t columnAt(std::string_view row, qreal x) const;
    // Draws columns `from` to `to` of a row holding `row` whose left edge and top are at
    // `topLeft`, in the painter's pen. The baseline is the whole row's, as in Qt's layout: low
    // enough for the tallest font the row draws from.
    void draw(QPainter& painter, QPointF topLeft, std::string_view row, std::size_t from,
              std::size_t to) const;

private:
    qreal baselineOf(std::string_view row) const;

    static constexpr qreal kTabStop = 80;  // QTextOption's own default
    static constexpr int kNoGlyph = -1;

    struct Glyph {
        quint32 index = 0;
        int font = kNoGlyph;  // into fonts_
        qreal advance = 0;
    };
    std::array<Glyph, 256> glyphs_;
    Glyph rowEndHyphen_;
    std::vector<QRawFont> fonts_;
    std::vector<qreal> fontAscents_;  // of fonts_, in turn
    qreal ascent_ = 0;                // the font's own, where a row draws from no taller fallback
    int rowHeight_ = 1;
};

}  // namespace text_view
