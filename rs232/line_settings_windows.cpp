// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_settings_windows.h"

namespace rs232 {

namespace {

struct RateFlag {
    DWORD flag;
    std::int32_t baud;
};

// The flags are bits of dwSettableBaud, not rates; offersRate searches the table by either column.
constexpr RateFlag kRateFlags[] = {
    {BAUD_075, 75},        {BAUD_110, 110},     {BAUD_150, 150},   {BAUD_300, 300},
    {BAUD_600, 600},       {BAUD_1200, 1200},   {BAUD_1800, 1800}, {BAUD_2400, 2400},
    {BAUD_4800, 4800},     {BAUD_7200, 7200},   {BAUD_9600, 9600}, {BAUD_14400, 14400},
    {BAUD_19200, 19200},   {BAUD_38400, 38400}, {BAUD_56K, 56000}, {BAUD_57600, 57600},
    {BAUD_115200, 115200}, {BAUD_128K, 128000},
};

}  // namespace

void makeRaw(DCB& dcb) {
    dcb.DCBlength = sizeof dcb;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;  // a byte with a parity error is handed out as it came, as on Linux
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;  // otherwise every read fails after a framing error or overrun
}

bool setFraming(DCB& dcb, std::int16_t parity, std::int16_t dataBits, std::int16_t stopBits) {
    // Tested before the casts to BYTE, where 256 would pass as 0, and before makeRaw, so a refused
    // code leaves `dcb` untouched.
    if (parity < NOPARITY || parity > SPACEPARITY || dataBits < 5 || dataBits > 8 ||
        stopBits < ONESTOPBIT || stopBits > TWOSTOPBITS)
        return false;
    makeRaw(dcb);
    dcb.Parity = static_cast<BYTE>(parity);
    dcb.ByteSize = static_cast<BYTE>(dataBits);
    dcb.StopBits = static_cast<BYTE>(stopBits);
    return true;
}

bool sameFraming(const DCB& applied, const DCB& wanted) {
    // The rate is left out: closeEnough judges that with a tolerance.
    return applied.Parity == wanted.Parity && applied.ByteSize == wanted.ByteSize &&
           applied.StopBits == wanted.StopBits && applied.fBinary && !applied.fOutX &&
           !applied.fInX && !applied.fOutxCtsFlow && !applied.fOutxDsrFlow && !applied.fNull;
}

bool offersRate(const COMMPROP& driver, std::int32_t baud) {
    // A driver that reports no rates gives nothing to refuse by.
    if (driver.dwSettableBaud == 0) return true;
    if ((driver.dwSettableBaud & BAUD_USER) != 0) {
        // dwMaxBaud holds a flag too. With BAUD_115200 there, 100000 passes and 230400 does not; a
        // value outside the table, such as BAUD_USER, sets no limit.
        for (const RateFlag& standard : kRateFlags)
            if (driver.dwMaxBaud == standard.flag) return baud <= standard.baud;
        return true;
    }
    // Without BAUD_USER only a rate in the table can pass, and only with its bit set: 31250 is
    // refused whatever the mask.
    for (const RateFlag& standard : kRateFlags)
        if (standard.baud == baud) return (driver.dwSettableBaud & standard.flag) != 0;
    return false;
}

bool offersFraming(const COMMPROP& driver, const DCB& dcb) {
    static constexpr WORD kDataBits[] = {DATABITS_5, DATABITS_6, DATABITS_7, DATABITS_8};
    static constexpr WORD kStopBits[] = {STOPBITS_10, STOPBITS_15, STOPBITS_20};
    static constexpr WORD kParity[] = {PARITY_NONE, PARITY_ODD, PARITY_EVEN, PARITY_MARK,
                                       PARITY_SPACE};
    // These bounds also keep the array indexes below in range.
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.StopBits > TWOSTOPBITS ||
        dcb.Parity > SPACEPARITY)
        return false;
    const WORD data = driver.wSettableData;
    const WORD stopParity = driver.wSettableStopParity;
    // An empty mask lets the value through. Stop bits and parity share one word, so when it isn't
    // empty both need their bit: 7 data bits, even parity and one stop bit look up DATABITS_7,
    // PARITY_EVEN and STOPBITS_10.
    return (data == 0 || (data & kDataBits[dcb.ByteSize - 5]) != 0) &&
           (stopParity == 0 || ((stopParity & kStopBits[dcb.StopBits]) != 0 &&
                                (stopParity & kParity[dcb.Parity]) != 0));
}

bool closeEnough(DWORD applied, std::int32_t baud) {
    // Keeps zero out of the division. Both bounds below are exclusive: for 9600, an applied rate
    // of 9409 to 9791 passes, while 9408 and 9792 don't.
    if (baud <= 0) return false;
    const double ratio = static_cast<double>(applied) / baud;
    return ratio > 0.98 && ratio < 1.02;
}

}  // namespace rs232
