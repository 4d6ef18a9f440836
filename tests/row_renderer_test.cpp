// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's renderer: a reset breaks the rows again exactly when the font, the pixel ratio or the
// width changed, and the rows it keeps are those of the text as it is now.
#include "row_renderer.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

#include <string>

namespace {

using text_view::RowRenderer;

// The 10 by 10 size has no bearing on where rows break, since the tests give the renderer its
// width separately.
QImage deviceAt(qreal pixelRatio) {
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDevicePixelRatio(pixelRatio);
    return device;
}

struct Reset {
    const char* name;
    QFont font;
    qreal pixelRatio;
    qreal width;
    // True when the renderer must hand back the very rows it gave before the reset, not merely
    // equal ones.
    bool keepsRows;
    // The names also become the test names through PrintToStringParamName, so they must be unique
    // and hold only letters, digits and underscores.
    friend void PrintTo(const Reset& c, std::ostream* os) { *os << c.name; }
};

class RendererReset : public testing::TestWithParam<Reset> {};

TEST_P(RendererReset, BreaksTheRowsAgainOnlyWhenWhatTheyDependOnChanged) {
    const Reset& c = GetParam();
    const std::string text = "alfa beta gama delta epsilon";
    const QImage before = deviceAt(1);
    RowRenderer renderer(QFont("Arial", 24), &before, 150);
    const auto rows = renderer.rowsOf(0, 0, text, 0);

    // A second image even when the ratio is the same, so the nothingChanged case also shows that a
    // different device object alone does not discard the rows.
    const QImage after = deviceAt(c.pixelRatio);
    renderer.reset(c.font, &after, c.width);
    const auto rowsAfter = renderer.rowsOf(0, 0, text, 0);
    EXPECT_EQ(rowsAfter == rows, c.keepsRows);
    EXPECT_EQ(renderer.width(), c.width);
    // What it gives is what a renderer made afresh gives.
    RowRenderer fresh(c.font, &after, c.width);
    const auto freshRows = fresh.rowsOf(0, 0, text, 0);
    // Stops here on a mismatch, because the loop below asks rowsAfter for rows counted on
    // freshRows.
    ASSERT_EQ(rowsAfter->rowCount(), freshRows->rowCount());
    for (int row = 0; row < freshRows->rowCount(); ++row)
        EXPECT_EQ(rowsAfter->rowStart(row), freshRows->rowStart(row));
    EXPECT_EQ(renderer.rowHeight(), fresh.rowHeight());
    // Column 5 is where "beta" starts; its position would give away measurements left over from
    // the old font even if the row starts agreed.
    EXPECT_EQ(renderer.xOf(text, 5), fresh.xOf(text, 5));
}

INSTANTIATE_TEST_SUITE_P(
    RowRenderer, RendererReset,
    testing::Values(Reset{"nothingChanged", QFont("Arial", 24), 1, 150, true},
                    Reset{"anotherWidth", QFont("Arial", 24), 1, 300, false},
                    Reset{"anotherFontSize", QFont("Arial", 12), 1, 150, false},
                    Reset{"anotherFamily", QFont("DejaVu Sans", 24), 1, 150, false},
                    Reset{"anotherPixelRatio", QFont("Arial", 24), 2, 150, false}),
    testing::PrintToStringParamName());

TEST(RowRenderer, BreaksALineAgainWhenItGrew) {
    const QImage device = deviceAt(1);
    RowRenderer renderer(QFont("Arial", 24), &device, 150);
    const auto rows = renderer.rowsOf(3, 0, "alfa", 0);
    EXPECT_EQ(renderer.rowsOf(3, 0, "alfa", 0), rows);
    // Same line number with no reset or forgetLines between, so the text growing from 4 to 20
    // bytes must by itself be noticed.
    const auto grown = renderer.rowsOf(3, 0, "alfa beta gama delta", 0);
    EXPECT_NE(grown, rows);
    EXPECT_GT(grown->rowCount(), 1);
}

// After the text is cleared a line of the same length may hold other bytes.
TEST(RowRenderer, ForgetsTheLinesOfAClearedText) {
    const QImage device = deviceAt(1);
    RowRenderer renderer(QFont("Arial", 24), &device, 150);
    const std::string oneRow = "a b c d e f g h i j k l";
    // Both texts are 23 bytes long, so their length cannot tell them apart. Without spaces, the
    // second can take more rows only by breaking inside the run of letters.
    const std::string manyRows(oneRow.size(), 'W');
    const auto before = renderer.rowsOf(0, 0, oneRow, 0);
    renderer.forgetLines();
    const auto after = renderer.rowsOf(0, 0, manyRows, 0);
    EXPECT_NE(after, before);
    EXPECT_GT(after->rowCount(), before->rowCount());
}

// The highlight covers the selected columns and nothing else.
TEST(RowRenderer, DrawsTheHighlightUnderTheSelectedColumnsOnly) {
    QImage image(400, 60, QImage::Format_RGB32);
    RowRenderer renderer(QFont("Arial", 24), &image, 400);
    QPalette palette;
    palette.setColor(QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // A new QImage holds undefined pixels, and the checks outside the highlight need a known
    // background.
    image.fill(Qt::white);
    const std::string row = "alfa beta";
    {
        QPainter painter(&image);
        renderer.drawRow(painter, QPointF(4, 0), row, 5, 9, palette);
    }
    // Rounding inwards keeps both samples on fully covered pixels. With columns at 60.3 and 110.7
    // the highlight spans 64.3 to 114.7: left is 65 and right 113, while 63 and 115 lie wholly
    // outside.
    const int left = 4 + static_cast<int>(std::ceil(renderer.xOf(row, 5)));
    const int right = 4 + static_cast<int>(std::floor(renderer.xOf(row, 9))) - 1;
    const int y = renderer.rowHeight() - 2;  // below the letters, within the row
    EXPECT_EQ(image.pixelColor(left, y), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(right, y), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(left - 2, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(right + 2, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(left, renderer.rowHeight() + 2), QColor(Qt::white));
}

}  // namespace
