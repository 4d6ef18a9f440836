// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_settings_posix.h"

#include <gtest/gtest.h>

namespace {

// Checks the functions that prepare a termios for a serial line, on plain structs with no device
// open. The tests start from the settings built here, which have translation, echo, flow control,
// seven data bits and parity switched on, so that old bits have to be cleared as well as new ones
// set. After a refused code the struct is compared with a freshly built copy.
termios cooked() {
    termios t{};
    t.c_iflag = ICRNL | IXON | IXOFF | INLCR | ISTRIP | INPCK;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    t.c_cflag = CS7 | PARENB | CRTSCTS | HUPCL;
    return t;
}

TEST(MakeRaw, TurnsOffEveryTranslationAndFlowControl) {
    termios t = cooked();
    rs232::makeRaw(t);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // cooked() leaves both bits off, so makeRaw has to add them: CREAD enables the receiver and
    // CLOCAL ignores the modem control lines.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    // With these two a blocking read returns once one byte is there, with no timer. VMIN starts at
    // zero here, so the 1 must come from makeRaw.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

struct BitsCase {
    const char* name;
    friend void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }
    bool (*set)(termios&, std::int16_t);
    std::int16_t code;
    // Only the bits under the mask are compared; a row says nothing about the rest of c_cflag.
    tcflag_t mask;
    tcflag_t expected;
};

class FramingCodes : public testing::TestWithParam<BitsCase> {};

TEST_P(FramingCodes, SetTheirBits) {
    termios t = cooked();
    ASSERT_TRUE(GetParam().set(t, GetParam().code));
    EXPECT_EQ(t.c_cflag & GetParam().mask, GetParam().expected);
}

constexpr tcflag_t kParity = PARENB | PARODD | CMSPAR;

// termios has a single stop bit flag, so one and a half and two share CSTOPB. In parity_none and
// data_5 the PARENB and CS7 from cooked() must be cleared.
INSTANTIATE_TEST_SUITE_P(
    Table, FramingCodes,
    testing::Values(BitsCase{"parity_none", rs232::setParity, 0, kParity, 0},
                    BitsCase{"parity_odd", rs232::setParity, 1, kParity, PARENB | PARODD},
                    BitsCase{"parity_even", rs232::setParity, 2, kParity, PARENB},
                    BitsCase{"parity_mark", rs232::setParity, 3, kParity, PARENB | PARODD | CMSPAR},
                    BitsCase{"parity_space", rs232::setParity, 4, kParity, PARENB | CMSPAR},
                    BitsCase{"data_5", rs232::setDataBits, 5, CSIZE, CS5},
                    BitsCase{"data_6", rs232::setDataBits, 6, CSIZE, CS6},
                    BitsCase{"data_7", rs232::setDataBits, 7, CSIZE, CS7},
                    BitsCase{"data_8", rs232::setDataBits, 8, CSIZE, CS8},
                    BitsCase{"stop_one", rs232::setStopBits, 0, CSTOPB, 0},
                    BitsCase{"stop_one_and_half", rs232::setStopBits, 1, CSTOPB, CSTOPB},
                    BitsCase{"stop_two", rs232::setStopBits, 2, CSTOPB, CSTOPB}),
    [](const testing::TestParamInfo<BitsCase>& info) { return info.param.name; });

TEST(FramingCodes, UnknownCodesAreRefusedAndChangeNothing) {
    // These lie outside the accepted 0 to 4, with 5 the first above it. Each code gets a fresh
    // termios, so no change carries over to the next.
    for (std::int16_t code : {-1, 5, 7, 32767}) {
        termios t = cooked();
        EXPECT_FALSE(rs232::setParity(t, code)) << code;
        EXPECT_EQ(t.c_cflag, cooked().c_cflag);
    }
    for (std::int16_t code : {0, 4, 9, -8}) {
        termios t = cooked();
        EXPECT_FALSE(rs232::setDataBits(t, code)) << code;
        EXPECT_EQ(t.c_cflag, cooked().c_cflag);
    }
    for (std::int16_t code : {-1, 3, 15}) {
        termios t = cooked();
        EXPECT_FALSE(rs232::setStopBits(t, code)) << code;
        EXPECT_EQ(t.c_cflag, cooked().c_cflag);
    }
}

TEST(SetFraming, AllOrNothing) {
    termios t = cooked();
    // Parity 2 is valid but nine data bits are not. The untouched c_lflag shows that raw mode is
    // not applied either when one code is refused.
    EXPECT_FALSE(rs232::setFraming(t, 2, 9, 0));
    EXPECT_EQ(t.c_lflag, cooked().c_lflag);
    ASSERT_TRUE(rs232::setFraming(t, 2, 7, 2));
    EXPECT_EQ(t.c_cflag & (CSIZE | kParity | CSTOPB), CS7 | PARENB | CSTOPB);
    EXPECT_EQ(t.c_lflag & ICANON, 0u);
}

}  // namespace
