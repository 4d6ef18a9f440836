#include "line_settings_windows.h"

namespace rs232 {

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
    return applied.Parity == wanted.Parity && applied.ByteSize == wanted.ByteSize &&
           applied.StopBits == wanted.StopBits && applied.fBinary && !applied.fOutX &&
           !applied.fInX && !applied.fOutxCtsFlow && !applied.fOutxDsrFlow && !applied.fNull;
}

bool closeEnough(DWORD applied, std::int32_t baud) {
    if (baud <= 0) return false;
    const double ratio = static_cast<double>(applied) / baud;
    return ratio > 0.98 && ratio < 1.02;
}

}  // namespace rs232
