// Text4's rows and glyph positions come from a table of the font's characters rather than from
// Qt's text layout: they must fall where Qt's own layout of the same text puts them.
#include "wrapped_line.h"

#include <QImage>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shown_text.h"

namespace {

using namespace std::string_literals;
using window::ShownGlyphs;
using window::WrappedLine;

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
    QTextLayout layout(window::shownBytes(c.text), font, &device);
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
        if (inRow < text.size()) {  // a click a quarter and three quarters across the character
            const qreal right = glyphs.xOf(text, inRow + 1);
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
                    Case{"NarrowerThanOneCharacter", "WWW", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The row's end: a wrapped row keeps the caret before its last character, which the next
// row's start would otherwise take.
TEST(WrappedLine, TheCaretStaysOnItsRow) {
    QImage device(10, 10, QImage::Format_RGB32);
    const ShownGlyphs glyphs(QFont("Arial", 24), &device);
    const WrappedLine rows("alfa beta", glyphs, 90);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.lastCaretColumn(0), 4u);  // before the blank
    EXPECT_EQ(rows.rowOf(5), 1);
    EXPECT_EQ(rows.lastCaretColumn(1), 9u);
}

}  // namespace
