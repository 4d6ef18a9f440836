// SPDX-License-Identifier: GPL-3.0-or-later
// The axis under the lanes: every label wholly within the columns and the widget, on each axis,
// wherever the view lies, at the scale the test runs at (ctest runs it at several), and what is
// painted there only the labels and their ticks.
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "held_inputs_window.h"
#include "lane_axis.h"

namespace {

using inputs_view::LanesView;

TEST(LanesAxis, LabelsGoUnderTheirTicksMovedInAtTheEndsAndNeverOverlap) {
    const struct {
        const char* name;
        std::vector<double> ticks, widths;
        std::vector<std::optional<double>> expected;
    } rows[] = {
        {"centred", {100, 200}, {20, 20}, {90, 190}},
        {"moved in at the left", {0, 200}, {20, 20}, {0, 190}},
        {"moved in at the right", {100, 299}, {20, 20}, {90, 280}},
        // moved in onto its neighbour: the moved one goes
        {"moved onto the next", {0, 30}, {40, 20}, {std::nullopt, 20}},
        {"moved onto the one before", {250, 299}, {20, 60}, {240, std::nullopt}},
        {"two centred too close", {100, 110}, {20, 20}, {90, std::nullopt}},
        {"wider than the axis", {150}, {400}, {0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(inputs_view::labelLefts(row.ticks, row.widths, 0, 300, 8), row.expected)
            << row.name;
}

// 3000 samples in 300 ticks of 100 ms, so that every axis has times to label.
struct AxisInView : testing::Test {
    HeldInputsWindow held;
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&held.window));
        for (int tick = 0; tick < 300; ++tick) {
            std::string text;
            for (int i = 0; i < 10; ++i) text += std::to_string((tick * 10 + i) % 256) + "\r\n";
            held.now.monotonicMs += 100;
            held.now.wallClockMs += 100;
            held.tick(text);
        }
    }
};

TEST_F(AxisInView, EveryLabelLiesWithinTheColumnsAndIsAllThatIsPaintedThere) {
    LanesView& lanes = held.lanes();
    const qreal scale = lanes.devicePixelRatioF();
    const double left = lanes.geometry().left / scale, axisTop = lanes.geometry().axisTop / scale;
    const auto views = std::vector<std::pair<const char*, std::function<void()>>>{
        {"the start", [&] { QTest::keyClick(&lanes, Qt::Key_Home); }},
        {"the end", [&] { QTest::keyClick(&lanes, Qt::Key_End); }},
        {"everything", [&] { QTest::keyClick(&lanes, Qt::Key_F); }},
        {"zoomed in at the start",
         [&] {
             QTest::keyClick(&lanes, Qt::Key_O);
             QTest::keyClick(&lanes, Qt::Key_Home);
         }},
        {"an eighth on", [&] { QTest::keyClick(&lanes, Qt::Key_Right); }},
        {"another eighth on", [&] { QTest::keyClick(&lanes, Qt::Key_Right); }},
        {"zoomed out a notch", [&] { lanes.zoomBy(1.25, lanes.width() / 3); }},
    };
    for (const auto axis : {LanesView::Axis::Samples, LanesView::Axis::Seconds,
                            LanesView::Axis::TimeOfDay, LanesView::Axis::SamplePeriod}) {
        lanes.setAxis(axis);
        for (const auto& [name, show] : views) {
            show();
            const auto where = testing::Message() << "axis " << int(axis) << ", " << name;
            const std::vector<inputs_view::AxisTick> ticks = lanes.axisTicks();
            ASSERT_FALSE(ticks.empty()) << where;
            EXPECT_TRUE(ticks.front().label.has_value()) << where << ": the first has none";
            const QRectF within(left, axisTop, lanes.width() - left, lanes.height() - axisTop);
            double lastRight = -1;
            for (const auto& tick : ticks) {
                if (!tick.label) continue;
                EXPECT_FALSE(tick.text.isEmpty()) << where;
                EXPECT_TRUE(within.contains(*tick.label))
                    << where << ": " << tick.text.toStdString() << " at " << tick.label->left()
                    << " to " << tick.label->right() << " of " << left << " to " << lanes.width();
                EXPECT_GT(tick.label->left(), lastRight) << where << ": overlaps";
                // Near the hold, 3000 samples over 30 s: a view may reach past its end.
                if (axis != LanesView::Axis::TimeOfDay) {
                    bool number = false;
                    const double value = QString(tick.text).replace(u',', u'.').toDouble(&number);
                    EXPECT_TRUE(number) << where << ": " << tick.text.toStdString();
                    EXPECT_LE(value, axis == LanesView::Axis::Samples ? 6000 : 60)
                        << where << ": " << tick.text.toStdString();
                }
                lastRight = tick.label->right();
            }
            // Under the ticks' marks, the ink of the axis's columns lies in the labels.
            const QImage shown = lanes.grab().toImage();
            const int tickEnd = int(std::ceil((axisTop + 6) * scale));
            int outside = 0, firstX = -1;
            for (int y = tickEnd; y < shown.height(); ++y)
                for (int x = int(std::ceil(left * scale)); x < shown.width(); ++x) {
                    if (qGray(shown.pixel(x, y)) > 128) continue;
                    const QPointF at(x / scale, y / scale);
                    const bool inLabel = std::any_of(ticks.begin(), ticks.end(), [&](auto& t) {
                        return t.label && t.label->adjusted(-1, -1, 1, 1).contains(at);
                    });
                    if (!inLabel && outside++ == 0) firstX = x;
                }
            EXPECT_EQ(outside, 0) << where << ": ink outside the labels, first at x " << firstX;
        }
    }
}

// Followed, a Stop's line is at the columns' right end: its word goes before it.
TEST_F(AxisInView, AStopAtTheEndSaysSoWithinTheColumns) {
    held.hold.receptionChanged({reading::ReceptionEvent::Kind::Stopped, held.stamp(), 0});
    LanesView& lanes = held.lanes();
    QTest::keyClick(&lanes, Qt::Key_End);
    const qreal scale = lanes.devicePixelRatioF();
    const QImage shown = lanes.grab().toImage();
    const int axisTop = lanes.geometry().axisTop;
    ASSERT_GT(lanes.xOf(lanes.shownCount()), lanes.width() - 8);  // or just past it
    int red = 0;  // of the word, left of the line at the right end
    for (int y = axisTop - int(20 * scale); y < axisTop; ++y)
        for (int x = lanes.geometry().left; x < shown.width() - int(6 * scale); ++x)
            if (const QColor c = shown.pixelColor(x, y); c.red() > 150 && c.green() < 80) ++red;
    EXPECT_GT(red, 10 * scale * scale);
}

}  // namespace
