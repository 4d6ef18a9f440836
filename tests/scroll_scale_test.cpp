// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll bar's int value for a top line that may pass what an int holds.
#include "scroll_scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

namespace {

using text_view::lineOfScrollValue;
using text_view::scrollMaximum;
using text_view::scrollValueOfLine;

struct ScaleCase {
    const char* name;
    std::size_t lastTop;
};

class ScrollScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScrollScale, EndsMeetEndsAndEveryValueStandsForALine) {
    const std::size_t lastTop = GetParam().lastTop;
    const int maximum = scrollMaximum(lastTop);
    EXPECT_GE(maximum, 0);
    EXPECT_EQ(scrollValueOfLine(0, lastTop), 0);
    EXPECT_EQ(scrollValueOfLine(lastTop, lastTop), maximum);
    EXPECT_EQ(lineOfScrollValue(maximum, lastTop), lastTop);
    EXPECT_EQ(lineOfScrollValue(0, lastTop), 0u);
    // Below every valid value, so the first step may give 0.
    int previous = -1;
    for (std::size_t step = 0; step <= 64; ++step) {
        // Dividing before multiplying keeps the product within lastTop, and the last step adds the
        // lost remainder to land exactly on the end. For 100 lines the steps are 1 apart, and step
        // 64 gives 64 + 36 = 100.
        const std::size_t line = lastTop / 64 * step + (step == 64 ? lastTop % 64 : 0);
        const int value = scrollValueOfLine(line, lastTop);
        EXPECT_GE(value, previous) << line;  // never wrapped, never backwards
        EXPECT_LE(value, maximum);
        previous = value;
        // The round trip starts from a value, not a line: past INT_MAX several lines share one
        // value, so a line need not come back as itself, but its value must.
        EXPECT_EQ(scrollValueOfLine(lineOfScrollValue(value, lastTop), lastTop), value) << line;
    }
    EXPECT_EQ(lineOfScrollValue(-5, lastTop), 0u);
}

// The sizes stand on both sides of INT_MAX, and 0 makes both ends the same line.
INSTANTIATE_TEST_SUITE_P(Sizes, ScrollScale,
                         testing::Values(ScaleCase{"nothing", 0}, ScaleCase{"few_lines", 100},
                                         ScaleCase{"int_max", INT_MAX},
                                         ScaleCase{"just_past_int", std::size_t{1} << 31},
                                         ScaleCase{"past_32_bits", (std::size_t{1} << 32) + 5},
                                         ScaleCase{"a_month_of_empty_lines", std::size_t{1} << 40}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScrollScale, UpToAnIntTheValueIsTheTopLine) {
    EXPECT_EQ(scrollValueOfLine(1234, 5000), 1234);
    EXPECT_EQ(lineOfScrollValue(1234, 5000), 1234u);
    // Half of the range is INT_MAX / 2 = 1073741823.5, which is expected to round up to
    // 1073741824.
    EXPECT_EQ(scrollValueOfLine(std::size_t{1} << 31, std::size_t{1} << 32), INT_MAX / 2 + 1);
}

}  // namespace
