// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window first opens, on screens of several sizes.
#include "screen_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, TheTablePositionMovesOnlyAsFarAsTheScreenNeeds) {
    const QRect table(209, 150, 407, 294);
    // The frame needs 20 above the window, so a panel ending at 160 puts the top at 160 + 20 =
    // 180. On a height of 400 the bottom decides: 400 - 294 = 106. A height of 300 cannot hold 20
    // + 294, and there the top wins, at 20.
    const QMargins frame(0, 20, 0, 0);
    const struct {
        const char* name;
        QRect available, expected;
    } rows[] = {
        {"fits as it is", QRect(0, 0, 1280, 800), table},
        {"a panel at the top", QRect(0, 160, 1280, 640), QRect(209, 180, 407, 294)},
        {"scale 2 on 1280x800", QRect(0, 0, 640, 400), QRect(209, 106, 407, 294)},
        {"narrower than the window", QRect(0, 0, 400, 300), QRect(0, 20, 407, 294)},
        {"a second screen to the right", QRect(1280, 0, 1920, 1080), QRect(1280, 150, 407, 294)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(on_screen::keptOnScreen(table, frame, row.available), row.expected) << row.name;
}

}  // namespace
