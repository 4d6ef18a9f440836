// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's rows and glyph positions come from a table of the font's characters rather than from
// Qt's text layout: they must fall where Qt's own layout of the same text puts them.
#include "wrapped_line.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shown_text.h"

namespace {

using namespace std::string_literals;
using text_view::ShownGlyphs;
using text_view::WrappedLine;

struct Case {
    const char* name;
    std::string text;
    qreal width;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class AsQtLaysItOut : public testing::TestWithParam<Case> {
protected:
    QImage device{10, 10, QImage::Format_RGB32};
    QFont font{"Arial", 24};
};

// Qt's layout of the line, wrapped as Text4 wraps it, and unshaped, as the view draws it.
std::vector<int> qtRowStarts(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        starts.push_back(row.textStart());
    }
    layout.endLayout();
    return starts;
}

TEST_P(AsQtLaysItOut, RowsBreakAndColumnsStandWhereQtPutsThem) {
    const Case& c = GetParam();
    font.setStyleStrategy(QFont::PreferNoShaping);
    const ShownGlyphs glyphs(font, &device);
    const WrappedLine rows(c.text, glyphs, c.width);
    QTextLayout layout(text_view::shownBytes(c.text), font, &device);
    const std::vector<int> qtStarts = qtRowStarts(layout, c.width);

    std::vector<int> starts;
    for (int row = 0; row < rows.rowCount(); ++row)
        starts.push_back(static_cast<int>(rows.rowStart(row)));
    if (c.text.empty()) {
        EXPECT_EQ(starts, std::vector<int>{0});  // Qt gives an empty line no row
        return;
    }
    EXPECT_EQ(starts, qtStarts);

    for (std::size_t column = 0; column <= c.text.size(); ++column) {
        const int row = rows.rowOf(column);
        const std::string_view text = std::string_view(c.text).substr(
            rows.rowStart(row), rows.rowEnd(row) - rows.rowStart(row));
        const std::size_t inRow = column - rows.rowStart(row);
        const QTextLine qtRow = layout.lineForTextPosition(static_cast<int>(column));
        ASSERT_EQ(row, qtRow.lineNumber()) << "column " << column;
        // Qt keeps a caret after blanks past the width at the width, as the view does.
        const qreal x = glyphs.xOf(text, inRow);
        EXPECT_DOUBLE_EQ(std::min(x, c.width), qtRow.cursorToX(static_cast<int>(column)))
            << "column " << column;
        const qreal right = inRow < text.size() ? glyphs.xOf(text, inRow + 1) : x;
        if (right > x) {  // a click a quarter and three quarters across the character
            EXPECT_EQ(glyphs.columnAt(text, x + (right - x) / 4), inRow) << "column " << column;
            EXPECT_EQ(glyphs.columnAt(text, right - (right - x) / 4), inRow + 1)
                << "column " << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AsQtLaysItOut,
    testing::Values(Case{"Empty", "", 100}, Case{"FitsOneRow", "137", 300},
                    Case{"WrapsAtWords", "alfa beta gama delta", 120},
                    Case{"BreaksAWordTooLongForARow", "alfa 0123456789012345678901234567890 beta",
                         150},
                    Case{"BlanksAtARowsEndReachPastIt", "alfa          beta", 80},
                    Case{"TabsGoToTabStops", "1\t22\t333\t4444\t55555", 200},
                    Case{"CzechLetters",
                         "P\xf8\xedli\x9a \x9elu\x9d"
                         "ou\xe8k\xfd k\xf9\xf2 \xfap\xecl",
                         140},
                    Case{"FallbackFontsForByteZeroAndUndefinedBytes", "a\x00\x81\x00 b\x98 c"s, 60},
                    Case{"NarrowerThanOneCharacter", "WWW", 5},
                    // Where Unicode's rules allow a break within a run of letters and signs.
                    Case{"BreaksAfterHyphensAndSlashes", "alfa-beta/gama-delta/epsilon", 120},
                    Case{"BreaksAfterDashes",
                         "alfa\x96"
                         "beta\x97"
                         "gama\x96"
                         "delta",
                         110},
                    Case{"BreaksAtSoftHyphensShowingAHyphen",
                         "abcd\xad"
                         "efgh\xad"
                         "ijkl\xad"
                         "mnop",
                         90},
                    Case{"SoftHyphenWhoseHyphenWouldCrossTheWidth",
                         "abcd\xad"
                         "efgh",
                         75},
                    Case{"SoftHyphensWithinARowAreNothing",
                         "ab\xad"
                         "cd\xad"
                         "ef",
                         300},
                    Case{"DigitsAfterAHyphenStayWithIt", "12-34 -5 10/20", 70},
                    Case{"TabsPastTheWidthStartTheNextRow", "1\t\t\t\t\t2", 200},
                    Case{"TabsAfterAWord", "abc\t\t\tx\t\ty", 200},
                    Case{"ATabAfterBlanksPastTheWidth", "alfa      \tb", 100},
                    Case{"BlanksAfterATab", "alfa\t  beta\t gama delta", 110}),
    [](const auto& info) { return std::string(info.param.name); });

// The glyphs drawn row by row from the table give the pixels Qt's own layout of the same text
// draws, at whole and fractional pixel ratios: soft hyphens are nothing within a row and a hyphen
// at its end, byte 0 and undefined bytes come from a fallback font, accents stand whole.
struct Drawn {
    const char* name;
    std::string text;
    qreal width;
    qreal pixelRatio;
    friend void PrintTo(const Drawn& c, std::ostream* os) { *os << c.name; }
};

class DrawnAsQtDrawsIt : public testing::TestWithParam<Drawn> {};

TEST_P(DrawnAsQtDrawsIt, PixelForPixel) {
    const Drawn& c = GetParam();
    QFont font("Arial", 24);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const auto blank = [&] {
        QImage image(QSize(300, 300) * c.pixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(c.pixelRatio);
        image.fill(Qt::white);
        return image;
    };
    QImage ours = blank(), qts = blank();
    const ShownGlyphs glyphs(font, &ours);
    const WrappedLine rows(c.text, glyphs, c.width);
    {
        QPainter painter(&ours);
        painter.setPen(Qt::black);
        for (int row = 0; row < rows.rowCount(); ++row) {
            const std::size_t start = rows.rowStart(row);
            glyphs.draw(painter, QPointF(0, row * glyphs.rowHeight()),
                        std::string_view(c.text).substr(start, rows.rowEnd(row) - start), 0,
                        SIZE_MAX);
        }
    }
    QTextLayout layout(text_view::shownBytes(c.text), font, &qts);
    ASSERT_EQ(qtRowStarts(layout, c.width).size(), static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < layout.lineCount(); ++row)
        layout.lineAt(row).setPosition(QPointF(0, row * glyphs.rowHeight()));
    {
        QPainter painter(&qts);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(0, 0));
    }
    EXPECT_EQ(ours, qts);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawnAsQtDrawsIt,
                         testing::Values(Drawn{"SoftHyphensWithinARow",
                                               "ab\xad"
                                               "cd\xad"
                                               "ef",
                                               300, 1},
                                         Drawn{"SoftHyphenAtARowsEnd",
                                               "abcd\xad"
                                               "efgh\xad"
                                               "ijkl",
                                               90, 1},
                                         Drawn{"AccentedCapitals",
                                               "\x8a\xc8\xd8\x8e\xc1\xc9\xcd \xda\xd9\xdd", 300, 1},
                                         Drawn{"FallbackGlyphs", "a\x00\x81\x00 b\x98 c"s, 300, 1},
                                         Drawn{"AtScale1_25",
                                               "\x8a\xc8\xd8 137 abcd\xad"
                                               "efgh",
                                               120, 1.25},
                                         Drawn{"AtScale1_5",
                                               "\x8a\xc8\xd8 137 abcd\xad"
                                               "efgh",
                                               120, 1.5},
                                         Drawn{"AtScale1_75",
                                               "\x8a\xc8\xd8 137 abcd\xad"
                                               "efgh",
                                               120, 1.75}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row's end: a click past a wrapped row keeps the caret before its last character, which
// the next row's start would otherwise take; End goes before a blank the row ends in, and past
// the last character of a row broken within a word, so that Shift+End selects all of it.
TEST(WrappedLine, TheCaretAtARowsEnd) {
    QImage device(10, 10, QImage::Format_RGB32);
    const ShownGlyphs glyphs(QFont("Arial", 24), &device);
    const WrappedLine words("alfa beta", glyphs, 90);
    ASSERT_EQ(words.rowCount(), 2);
    EXPECT_EQ(words.lastCaretColumn(0), 4u);  // before the blank
    EXPECT_EQ(words.endColumn(0, "alfa beta"), 4u);
    EXPECT_EQ(words.rowOf(5), 1);
    EXPECT_EQ(words.lastCaretColumn(1), 9u);
    EXPECT_EQ(words.endColumn(1, "alfa beta"), 9u);

    const std::string digits(30, '7');
    const WrappedLine stream(digits, glyphs, 90);
    ASSERT_GT(stream.rowCount(), 2);
    EXPECT_EQ(stream.endColumn(0, digits), stream.rowStart(1));
    EXPECT_EQ(stream.endColumn(stream.rowCount() - 1, digits), digits.size());
}

}  // namespace
