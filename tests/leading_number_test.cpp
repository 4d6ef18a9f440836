// SPDX-License-Identifier: GPL-3.0-or-later
#include "leading_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how a number is read off the start of a text. Each row of the table pairs a text with the
// value expected from it, and one parameterised test compares the two exactly. The row's name
// serves both as the test's name and as what a failure prints. Very large results are checked
// apart, by infinity and sign where no finite double fits.
struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    const char* text;
    double expected;
};

class LeadingNumber : public testing::TestWithParam<Case> {};

TEST_P(LeadingNumber, ReadsTheNumberTheTextStartsWith) {
    EXPECT_EQ(reading::leadingNumber(GetParam().text), GetParam().expected)
        << "text: \"" << GetParam().text << '"';
}

// Fractions are rounded down, not toward zero, so -2.5 gives -3. That happens after the exponent
// is applied: 2.5D2 is 250, where rounding first would give 200, and 15e-1 is 1.5, hence 1.
INSTANTIATE_TEST_SUITE_P(
    Rule, LeadingNumber,
    testing::Values(
        Case{"plain", "1200", 1200}, Case{"word_after", "1 COM1", 1},
        Case{"trailing_blank", "8 bits ", 8}, Case{"stop_one_and_half", "1 stop1.5", 1},
        Case{"blank_between_digits", "1 2", 12}, Case{"tab_between_digits", "1\t2", 12},
        Case{"line_feed_between_digits", "1\n2", 12}, Case{"leading_blanks", "  \t42x", 42},
        Case{"carriage_return_ends", "1\r2", 1}, Case{"plus", "+7", 7}, Case{"minus", "-1", -1},
        Case{"decimal", "2.7", 2}, Case{"negative_decimal_floors_down", "-2.5", -3},
        Case{"leading_point", ".5", 0}, Case{"negative_leading_point", "-.5", -1},
        Case{"second_point_ends", "1.5.9", 1}, Case{"comma_ends", "3,9", 3},
        Case{"exponent_e", "1e3", 1000}, Case{"exponent_upper_e", "1E3", 1000},
        Case{"exponent_d", "1d3", 1000}, Case{"exponent_upper_d", "2.5D2", 250},
        Case{"exponent_signed", "15e-1", 1}, Case{"exponent_plus", "1e+2", 100},
        Case{"exponent_without_digits", "7e", 7}, Case{"exponent_sign_only", "7e+x", 7},
        Case{"blanks_in_exponent", "1 e 2", 100}, Case{"empty", "", 0},
        Case{"blanks_only", "  ", 0}, Case{"not_a_number", "COM1", 0}, Case{"sign_only", "-", 0},
        Case{"point_only", ".", 0}, Case{"hexadecimal_not_read", "&H10", 0},
        Case{"c_hexadecimal_not_read", "0x10", 0}, Case{"infinity_word_not_read", "inf", 0},
        Case{"underflow", "1e-400", 0}, Case{"czech_letter_ends", "5č", 5}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LeadingNumberRange, HugeValuesComeOutInfinite) {
    EXPECT_TRUE(std::isinf(reading::leadingNumber("1e400")));
    EXPECT_LT(reading::leadingNumber("-1D400"), 0);
    // Too big for 32 bits, yet below 2^53, so a double holds it exactly.
    EXPECT_EQ(reading::leadingNumber("99999999999"), 99999999999.0);
}

}  // namespace
