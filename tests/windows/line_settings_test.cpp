// The DCB that a port is opened with.
#include "line_settings_windows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rs232::setFraming;

TEST(DcbFraming, CodesAreWindowsOwnAndTheLineIsRaw) {
    DCB dcb{};
    dcb.fNull = dcb.fOutX = dcb.fInX = dcb.fOutxCtsFlow = dcb.fParity = dcb.fAbortOnError = TRUE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    ASSERT_TRUE(setFraming(dcb, 3, 5, 1));
    EXPECT_EQ(dcb.Parity, MARKPARITY);
    EXPECT_EQ(dcb.ByteSize, 5);
    EXPECT_EQ(dcb.StopBits, ONE5STOPBITS);
    EXPECT_EQ(dcb.DCBlength, sizeof dcb);
    EXPECT_TRUE(dcb.fBinary);
    // NUL bytes are data, flow control would hold the line, parity checking would replace bytes.
    EXPECT_FALSE(dcb.fNull || dcb.fOutX || dcb.fInX || dcb.fOutxCtsFlow || dcb.fOutxDsrFlow ||
                 dcb.fParity || dcb.fErrorChar || dcb.fAbortOnError || dcb.fDsrSensitivity);
    EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    for (std::int16_t parity = 0; parity <= 4; ++parity) {
        ASSERT_TRUE(setFraming(dcb, parity, 8, 2));
        EXPECT_EQ(dcb.Parity, parity);
        EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    }
}

TEST(DcbFraming, UnknownCodeLeavesTheDcbAsItWas) {
    struct Case {
        std::int16_t parity, dataBits, stopBits;
    };
    for (const Case& c : {Case{5, 8, 0}, Case{-1, 8, 0}, Case{0, 4, 0}, Case{0, 9, 0},
                          Case{0, 8, 3}, Case{0, 8, -1}}) {
        DCB dcb{};
        dcb.BaudRate = 4800;
        dcb.ByteSize = 7;
        DCB before = dcb;
        EXPECT_FALSE(setFraming(dcb, c.parity, c.dataBits, c.stopBits));
        EXPECT_EQ(std::memcmp(&dcb, &before, sizeof dcb), 0);
    }
}

TEST(DcbFraming, ReadBackMustMatch) {
    DCB wanted{};
    ASSERT_TRUE(setFraming(wanted, 2, 7, 0));
    DCB applied = wanted;
    EXPECT_TRUE(rs232::sameFraming(applied, wanted));
    for (auto change : {+[](DCB& d) { d.Parity = NOPARITY; }, +[](DCB& d) { d.ByteSize = 8; },
                        +[](DCB& d) { d.StopBits = TWOSTOPBITS; }, +[](DCB& d) { d.fInX = TRUE; },
                        +[](DCB& d) { d.fNull = TRUE; }}) {
        applied = wanted;
        change(applied);
        EXPECT_FALSE(rs232::sameFraming(applied, wanted));
    }
}

TEST(DcbRate, WithinTwoPercentOfTheRateAsked) {
    EXPECT_TRUE(rs232::closeEnough(1200, 1200));
    EXPECT_TRUE(rs232::closeEnough(115384, 115200));  // a divisor's rounding
    EXPECT_FALSE(rs232::closeEnough(38400, 12345));   // a driver that fell back to another rate
    EXPECT_FALSE(rs232::closeEnough(9600, 9800));
    EXPECT_FALSE(rs232::closeEnough(0, 0));
}

}  // namespace
