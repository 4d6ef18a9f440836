// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's scroll bar repaints when what it shows changes, not at every tick as its range grows.
#include "quiet_scroll_bar.h"

#include <QApplication>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Range {
    const char* name;
    friend void PrintTo(const Range& r, std::ostream* os) { *os << r.name; }
    int firstMaximum;
};

class AtTheEnd : public testing::TestWithParam<Range> {};

// At the end, as the view is while it follows new text, with lines coming at the line rate.
TEST_P(AtTheEnd, TheSliderStaysPutAndIsNotRepainted) {
    text_view::QuietScrollBar bar;
    bar.resize(16, 250);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    PaintCount count;
    bar.installEventFilter(&count);
    for (int tick = 0; tick < 40; ++tick) {
        const int maximum = GetParam().firstMaximum + tick * 230;
        bar.setPosition(maximum, 6, maximum);
        QApplication::processEvents();
    }
    EXPECT_LE(count.paints, 1);
    const int before = count.paints;
    bar.setPosition(bar.maximum(), 6, bar.maximum() / 2);  // a real move is shown
    QApplication::processEvents();
    EXPECT_EQ(count.paints, before + 1);
}

// Past 2^19 Qt works out the slider's place in floating point, a pixel up or down from one value
// to the next at the end.
INSTANTIATE_TEST_SUITE_P(Ranges, AtTheEnd,
                         testing::Values(Range{"AMillionLines", 1 << 20},
                                         Range{"NearlyAllAnIntHolds", INT_MAX - 100'000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
