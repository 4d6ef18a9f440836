// SPDX-License-Identifier: GPL-3.0-or-later
// Where the inputs window opens, on screens of several sizes and scales, with Form1 in several
// places.
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <string>

#include "inputs_window.h"
#include "received_hold.h"
#include "screen_fit.h"
#include "window_place.h"

namespace {

using inputs_view::placedBeside;

// Checks where placedBeside puts the inputs window around Form1, and how far it shrinks to fit. A
// table pins exact results first; then the least size of a real InputsWindow is tried at scale 2
// and over a grid of screens, scales and Form1 positions, where rules are checked instead of
// coordinates. Form1 goes in with its frame added, while the result comes back without one, so the
// tests add kFrame (left 4, top 24, right 4, bottom 4) before comparing edges.
const QMargins kFrame(4, 24, 4, 4);
constexpr QSize kWanted = inputs_view::InputsWindow::kSize;

// A rectangle as a failure shows it.
std::string shown(QRect r) {
    // Comparing these strings instead of the rectangles makes a failure print both places
    // readably, such as 624,150 900x560.
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

TEST(InputsWindowPlace, BesideForm1WhereThereIsRoom) {
    const QSize least(560, 420);
    const QRect screen(0, 0, 1920, 1080);
    // On the right, x is 209 + 407 + 4 for Form1's frame + 4 for the window's own: 624. On the
    // left, Form1's framed edge 1196 less the framed width 908, plus 4, gives 292. Below, 250 + 4
    // + 24 gives 278. In the last row the framed height is 588, so y becomes 900 - 588 + 24 = 336
    // and the frame ends exactly at the screen's bottom.
    const struct {
        const char* name;
        QRect form, available, expected;
    } rows[] = {
        {"room on the right", QRect(209, 150, 407, 294), screen, QRect(624, 150, 900, 560)},
        {"room on the left only", QRect(1200, 150, 407, 294), screen,
         QRect(1196 - 908 + 4, 150, 900, 560)},
        // 1920x1080 at scale 1.5: the room on the right, narrower than the window wants.
        {"shrunk to the room on the right", QRect(209, 150, 407, 294), QRect(0, 0, 1280, 720),
         QRect(624, 150, 1280 - 624 - 4, 560)},
        {"below", QRect(100, 0, 1100, 250), QRect(0, 0, 1200, 900), QRect(100, 278, 900, 560)},
        {"kept on the screen's height", QRect(209, 500, 407, 294), QRect(0, 0, 1600, 900),
         QRect(624, 900 - 588 + 24, 900, 560)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(shown(placedBeside(row.form.marginsAdded(kFrame), kWanted, least, kFrame,
                                     row.available)),
                  shown(row.expected))
            << row.name;
}

// At scale 2 a 1920x1080 screen is 960x540: Form1 at the table's place leaves 344 pixels on
// its right, where the window at its least fits.
TEST(InputsWindowPlace, BesideForm1AtScale2OnA1920x1080Screen) {
    hold::ReceivedHold hold;
    const inputs_view::InputsWindow window(hold);
    const QRect available(0, 0, 960, 540 - 32);
    const QRect formWhole = QRect(209, 150, 407, 294).marginsAdded(kFrame);
    const QRect placed =
        placedBeside(formWhole, kWanted, window.minimumSizeHint(), kFrame, available);
    const QRect whole = placed.marginsAdded(kFrame);
    // QRect::right() is the last column inside, so the frames touch without overlapping at 209 +
    // 407 + 4 = 620, which leaves 340 columns for the window with its frame.
    EXPECT_EQ(whole.left(), formWhole.right() + 1) << shown(placed);
    EXPECT_TRUE(available.contains(whole)) << shown(placed);
}

// Form1 at the table's place, kept on the screen as it is, or moved to either side.
TEST(InputsWindowPlace, WithinTheScreenAndNotOverForm1AtEveryScale) {
    hold::ReceivedHold hold;
    const inputs_view::InputsWindow window(hold);
    const QSize least = window.minimumSizeHint();
    ASSERT_TRUE(least.isValid());
    // A least size above kWanted would make the lower and upper bounds checked below contradict
    // each other.
    ASSERT_LE(least.width(), kWanted.width());
    ASSERT_LE(least.height(), kWanted.height());
    const QSize screens[] = {{1024, 768},  {1280, 800},  {1366, 768},
                             {1920, 1080}, {2560, 1440}, {3840, 2160}};
    const double scales[] = {1, 1.25, 1.5, 2, 3};
    const QRect table(209, 150, 407, 294);
    int besideCases = 0;
    for (const QSize physical : screens)
        for (const double scale : scales) {
            // A panel of 32 pixels at the bottom.
            const QRect available(0, 0, int(physical.width() / scale),
                                  int(physical.height() / scale) - 32);
            // The last place starts below the screen's bottom, and the second has its left frame
            // at -4, so keptOnScreen gets positions that don't fit as well as ones that may.
            const QRect forms[] = {
                table, table.translated(-table.left(), 0),
                table.translated(available.right() - table.right() - kFrame.right(), 0),
                table.translated(0, available.bottom())};
            for (const QRect& at : forms) {
                const QRect form = on_screen::keptOnScreen(at, kFrame, available);
                const QRect formWhole = form.marginsAdded(kFrame);
                const QRect placed = placedBeside(formWhole, kWanted, least, kFrame, available);
                const QRect whole = placed.marginsAdded(kFrame);
                const auto where = testing::Message()
                                   << physical.width() << "x" << physical.height() << " at "
                                   << scale << ", Form1 at " << shown(form) << ": "
                                   << shown(placed);
                EXPECT_GE(placed.width(), least.width()) << where;
                EXPECT_GE(placed.height(), least.height()) << where;
                EXPECT_LE(placed.width(), kWanted.width()) << where;
                EXPECT_LE(placed.height(), kWanted.height()) << where;
                // 8 and 28 are the frame's sums across and down. 1024x768 at scale 3 leaves only
                // 341x224, and since the window may not go below its least size, just its top left
                // corner is required there.
                if (least.width() + 8 <= available.width() &&
                    least.height() + 28 <= available.height())
                    EXPECT_TRUE(available.contains(whole)) << where;
                else  // its title bar on the screen, as Form1's
                    EXPECT_TRUE(available.contains(whole.topLeft())) << where;
                const QSize fewest = least.grownBy(kFrame);
                // The difference of two right() values is the exact number of free columns, with
                // no 1 to add. One side with room is enough, but the framed height must fit the
                // screen too.
                const bool roomAcross = (available.right() - formWhole.right() >= fewest.width() ||
                                         formWhole.left() - available.left() >= fewest.width()) &&
                                        fewest.height() <= available.height();
                const bool roomAlong =
                    (available.bottom() - formWhole.bottom() >= fewest.height() ||
                     formWhole.top() - available.top() >= fewest.height()) &&
                    fewest.width() <= available.width();
                if (roomAcross || roomAlong) {
                    // Counted because the overlap check is skipped where no side has room; with a
                    // count of zero the test would pass without having checked it.
                    ++besideCases;
                    EXPECT_FALSE(whole.intersects(formWhole)) << where;
                }
            }
        }
    EXPECT_GT(besideCases, 0);
}

}  // namespace
