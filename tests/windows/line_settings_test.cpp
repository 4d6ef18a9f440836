// SPDX-License-Identifier: GPL-3.0-or-later
// The DCB that a port is opened with.
#include "line_settings_windows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rs232::setFraming;

// Checks the helpers that turn parity, data-bit and stop-bit codes into a DCB, compare it with
// what the driver applied, and decide whether a rate or framing is on offer. setFraming comes
// first in the framing tests: its DCB is what sameFraming and offersFraming are given. This first
// test starts from a DCB with the unwanted flags already on, so it passes only if setFraming
// clears them rather than relying on zeros.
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
    // The parity codes 0 to 4 equal the DCB's own values, so they are compared without a table.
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
    // Each case has one code just outside its range: parity 0 to 4, data bits 5 to 8, stop bits 0
    // to 2.
    for (const Case& c : {Case{5, 8, 0}, Case{-1, 8, 0}, Case{0, 4, 0}, Case{0, 9, 0},
                          Case{0, 8, 3}, Case{0, 8, -1}}) {
        DCB dcb{};
        dcb.BaudRate = 4800;
        dcb.ByteSize = 7;
        DCB before = dcb;
        EXPECT_FALSE(setFraming(dcb, c.parity, c.dataBits, c.stopBits));
        // Comparing the whole structure also catches a partial write, such as DCBlength or a flag
        // set before the bad code was noticed.
        EXPECT_EQ(std::memcmp(&dcb, &before, sizeof dcb), 0);
    }
}

TEST(DcbFraming, ReadBackMustMatch) {
    DCB wanted{};
    ASSERT_TRUE(setFraming(wanted, 2, 7, 0));
    DCB applied = wanted;
    EXPECT_TRUE(rs232::sameFraming(applied, wanted));
    // Each change alters one field away from even parity, 7 data bits and one stop bit, so every
    // compared field is proved on its own. The + turns the lambdas into plain function pointers,
    // giving the list a single element type.
    for (auto change : {+[](DCB& d) { d.Parity = NOPARITY; }, +[](DCB& d) { d.ByteSize = 8; },
                        +[](DCB& d) { d.StopBits = TWOSTOPBITS; }, +[](DCB& d) { d.fInX = TRUE; },
                        +[](DCB& d) { d.fNull = TRUE; }}) {
        // Start again from the matching copy, or the earlier changes would hide a field that is
        // not compared.
        applied = wanted;
        change(applied);
        EXPECT_FALSE(rs232::sameFraming(applied, wanted));
    }
}

// The second argument is the rate asked for. 115384 is 0.16 percent off 115200 and passes; 9600 is
// about 2.04 percent off 9800 and fails. Zero is refused even though the two rates are equal.
TEST(DcbRate, WithinTwoPercentOfTheRateAsked) {
    EXPECT_TRUE(rs232::closeEnough(1200, 1200));
    EXPECT_TRUE(rs232::closeEnough(115384, 115200));  // a divisor's rounding
    EXPECT_FALSE(rs232::closeEnough(38400, 12345));   // a driver that fell back to another rate
    EXPECT_FALSE(rs232::closeEnough(9600, 9800));
    EXPECT_FALSE(rs232::closeEnough(0, 0));
}

}  // namespace

namespace {

// What Wine's COM port on a pty reports: the standard rates up to 115200 (no 7200, 14400,
// 56000, 128000), 5 to 8 data bits, every stop-bit and parity setting.
COMMPROP wineOnAPty() {
    COMMPROP driver{};
    driver.dwMaxBaud = BAUD_115200;
    driver.dwSettableBaud = 0x66bff;
    driver.wSettableData = DATABITS_5 | DATABITS_6 | DATABITS_7 | DATABITS_8;
    driver.wSettableStopParity = 0x1f07;
    return driver;
}

TEST(DriverOffers, RatesAsTheDriverListsThem) {
    COMMPROP anyUpTo115200{};
    // BAUD_USER admits rates outside the list, but dwMaxBaud still caps them: 12345 is accepted
    // and 250000 refused.
    anyUpTo115200.dwSettableBaud = BAUD_USER | BAUD_9600 | BAUD_115200;
    anyUpTo115200.dwMaxBaud = BAUD_115200;
    COMMPROP anyAtAll{};
    anyAtAll.dwSettableBaud = BAUD_USER;
    // With BAUD_USER as the maximum there is no cap, so even 3000000 is accepted.
    anyAtAll.dwMaxBaud = BAUD_USER;
    // All zeros means the driver gave no information, and that must not block a rate.
    const COMMPROP tellsNothing{};
    struct Case {
        const char* driver;
        // A reference, so the properties have to be named objects that live through the loop.
        const COMMPROP& properties;
        std::int32_t baud;
        bool offered;
    };
    const COMMPROP wine = wineOnAPty();
    for (const Case& c :
         {Case{"wine", wine, 1200, true}, Case{"wine", wine, 115200, true},
          Case{"wine", wine, 7200, false}, Case{"wine", wine, 12345, false},
          Case{"wine", wine, 230400, false}, Case{"any up to 115200", anyUpTo115200, 12345, true},
          Case{"any up to 115200", anyUpTo115200, 115200, true},
          Case{"any up to 115200", anyUpTo115200, 250000, false},
          Case{"any at all", anyAtAll, 3000000, true},
          Case{"tells nothing", tellsNothing, 250000, true}})
        EXPECT_EQ(rs232::offersRate(c.properties, c.baud), c.offered) << c.driver << " " << c.baud;
}

TEST(DriverOffers, FramingAsTheDriverListsIt) {
    COMMPROP eightBitsNoMarkSpace{};
    eightBitsNoMarkSpace.wSettableData = DATABITS_7 | DATABITS_8;
    eightBitsNoMarkSpace.wSettableStopParity =
        STOPBITS_10 | STOPBITS_20 | PARITY_NONE | PARITY_ODD | PARITY_EVEN;
    struct Case {
        std::int16_t parity, dataBits, stopBits;
        bool byWine, byTheOther;
    };
    // The second driver refuses mark and space parity (3 and 4), and 6 data bits. The 5-bit case
    // fails there twice over, as 1.5 stop bits are not offered either.
    for (const Case& c :
         {Case{0, 8, 0, true, true}, Case{2, 7, 2, true, true}, Case{3, 8, 0, true, false},
          Case{4, 8, 0, true, false}, Case{0, 5, 1, true, false}, Case{0, 6, 0, true, false}}) {
        DCB dcb{};
        ASSERT_TRUE(setFraming(dcb, c.parity, c.dataBits, c.stopBits));
        EXPECT_EQ(rs232::offersFraming(wineOnAPty(), dcb), c.byWine);
        EXPECT_EQ(rs232::offersFraming(eightBitsNoMarkSpace, dcb), c.byTheOther);
        // An empty COMMPROP accepts each framing, as it does a rate.
        EXPECT_TRUE(rs232::offersFraming(COMMPROP{}, dcb));
    }
}

}  // namespace
