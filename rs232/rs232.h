// librs232: receive-only access to up to seven serial ports, on POSIX termios.
//
// Port n (1 to 7) is the device named by the environment variable RS232_COM<n> when it is set
// and not empty, otherwise /dev/ttyS<n-1>. The library never writes a byte to the line.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RS232_API __attribute__((visibility("default")))

// Opens port `port` raw and exclusively with these settings. When the port is open on the same
// device, the settings change on it without a close; on another device it is closed first.
// baud: any positive rate in bits per second. parity: 0 none, 1 odd, 2 even, 3 mark, 4 space.
// dataBits: 5 to 8. stopBits: 0 one, 1 one and a half (two on Linux), 2 two.
// timeoutMs and bufferSize are accepted and have no effect (see the README).
// Returns `port` when the line is open with exactly these settings, 0 otherwise; after 0
// nothing is open.
RS232_API int16_t OPENCOM(int16_t port, int32_t baud, int16_t parity, int16_t dataBits,
                          int16_t stopBits, int16_t timeoutMs, int16_t bufferSize);

// Never waits. Returns the oldest received byte not yet handed out (0 to 255), or -1 when none
// is waiting, the port is not open, or the device has gone (the port is then closed).
RS232_API int16_t READBYTE(int16_t port);

// Closes port `port` and drops what it had received; does nothing for a port that is not open.
RS232_API void CLOSECOM(int16_t port);

#ifdef __cplusplus
}
#endif
