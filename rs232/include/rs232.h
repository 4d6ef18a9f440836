// SPDX-License-Identifier: GPL-3.0-or-later
// librs232: receive-only access to up to seven serial ports, on POSIX termios (librs232.so)
// and on the Win32 communications API (RS232.dll).
//
// Port n (1 to 7) is the device named by the environment variable RS232_COM<n> when it is set
// and not empty, otherwise one of the machine's serial ports, those with a cable behind them
// first:
// - on Linux, the n-th of: the ttyS ports that have a UART behind them, in number order; then
//   USB and ACM adapters in the order of the sockets they are plugged into (the order of
//   /dev/serial/by-path); then the ttyS ports of a PCI management console (an Intel serial
//   controller, the Serial-over-LAN port of Intel AMT, which has no cable), in number order;
// - on Windows, among the COM ports present (those HKLM\HARDWARE\DEVICEMAP\SERIALCOMM lists),
//   taken in this order: first the ports with a cable behind them, USB adapters (the device
//   enumerators USB and FTDIBUS, and any other whose device names a USB vendor, VID_, as the
//   CH340, CP210x and PL2303 drivers' may) and the PC's own ports (ACPI PNP0500 and PNP0501);
//   then other PCI serial ports (such as Intel AMT's Serial-over-LAN port, which has no
//   cable); then Bluetooth ports (BTHENUM), virtual ports and those Windows tells nothing of;
//   each group by COM number. Port n is Windows' own COMn when it is present. Number 1, when
//   still free, is the first port in that order (within the first group there is, one above
//   COM7 rather than one with a number of its own); the other ports above COM7 take the
//   numbers left free, lowest first. So a single adapter is port 1 whatever COM number Windows gave
//   it, and the default port 1 is a cable before a Bluetooth port. RS232_COM<n> there names a
//   COM port ("COM12") or a device path.
// Discovery reads only what the system lists: no port is opened but by OPENCOM of its number
// (and, while it is gone, by the look for it to come back).
// The library never writes a byte to the line.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RS232_API __attribute__((visibility("default")))

// Opens port `port` raw and exclusively with these settings, remembering the line's own
// settings to put back at the close. When the port is open on the same device, the settings
// change on it without a close; on another device it is closed first. The program's own
// terminal and the system console are refused (RS232_CONSOLE) and left as they are.
// baud: any positive rate in bits per second. parity: 0 none, 1 odd, 2 even, 3 mark, 4 space.
// dataBits: 5 to 8. stopBits: 0 one, 1 one and a half (two on Linux), 2 two.
// On Windows the port opens as \\.\COMn, exclusively, as Windows opens every COM port; an
// open that its driver holds up (a Bluetooth port's, while Windows pages a device that is off
// or out of range) is given up after 4 seconds with RS232_NO_ANSWER, and the handle it may give
// later is closed as it comes: OPENCOM never waits longer.
// timeoutMs and bufferSize are accepted and have no effect (docs/DESIGN.md says why).
// Returns `port` when the line is open with exactly these settings, 0 otherwise; after 0
// nothing is open.
RS232_API int16_t OPENCOM(int16_t port, int32_t baud, int16_t parity, int16_t dataBits,
                          int16_t stopBits, int16_t timeoutMs, int16_t bufferSize);

// Never waits. Returns the oldest received byte not yet handed out (0 to 255), or -1 when none
// is waiting or the port is not open. When the device goes away, the port stays wanted: each
// later call looks (at most four times a second) whether the same device is back under its
// name or in its socket, and then opens it again with the same settings. The same device: a
// USB adapter with the same vendor, product and serial number (without one, in the same
// socket), interface and port; another port by its path. A pseudo-terminal never comes back
// (its number goes to whoever asks next), unless the symlink it was named by is made anew.
// On Windows: the same COM port.
RS232_API int16_t READBYTE(int16_t port);

// Puts the line's settings back as OPENCOM found them, flushing nothing, and closes port `port`;
// what was not read by then goes with the line. Does nothing for a port that is not open.
RS232_API void CLOSECOM(int16_t port);

// The library's own extension. A program may look these up (dlsym, GetProcAddress) and use
// them when they are there; the three routines above work without them.

// Never waits. Copies up to `size` of the received bytes not yet handed out into `buffer`,
// oldest first: the bytes that as many READBYTE calls would give, in the same order, and the
// same look for a device that has gone. Returns how many (0 when none is waiting or the port is
// not open).
RS232_API int32_t RS232_READ(int16_t port, uint8_t* buffer, int32_t size);

// Writes the device that port `port` stands for (say "/dev/ttyUSB0"; on Windows the COM port,
// as its friendly name where Windows has one: "USB-SERIAL CH340 (COM12)") into `buffer`, cut to
// `size` bytes with the closing NUL: for a port in use (open, or gone and awaited) the device
// it was opened on, otherwise the one its number gives out now. Returns the path's length, 0
// when the port stands for none.
RS232_API int32_t RS232_DEVICE(int16_t port, char* buffer, int32_t size);

// Why the last OPENCOM on `port` failed, or why an open port was lost.
enum {
    RS232_OK = 0,                 // the last OPENCOM succeeded, or none was made
    RS232_NO_DEVICE = 1,          // no such device: nothing plugged in, or a wrong name
    RS232_NO_PERMISSION = 2,      // the user may not open the device (see its group)
    RS232_BUSY = 3,               // another program holds the port
    RS232_NOT_A_SERIAL_PORT = 4,  // the name is a file, a folder or another kind of device
    RS232_SETTING_REFUSED = 5,  // the parity, data or stop bits: unknown, or the line refused them
    RS232_RATE_REFUSED = 6,     // a rate the line can't make within 2 %
    RS232_DISCONNECTED = 7,     // the device went away while the port was open
    RS232_SYSTEM_ERROR = 8,     // any other failure of the system
    RS232_CONSOLE = 9,          // the program's own terminal or the system console: not taken
    RS232_ENDED = 10,     // a pseudo-terminal named directly whose other side closed: never back
    RS232_NO_ANSWER = 11  // the port's driver did not open it in time, as a Bluetooth port's
                          // does not while its device is off or out of range (Windows)
};
RS232_API int16_t RS232_ERROR(int16_t port);

// The state of port `port`.
enum {
    RS232_CLOSED = 0,  // never opened, closed, or its last OPENCOM failed
    RS232_OPEN = 1,    // open and reading
    RS232_GONE = 2     // opened, but its device has gone; READBYTE opens it again when it's back
};
RS232_API int16_t RS232_STATE(int16_t port);

// What the device behind port `port` (the one RS232_DEVICE names) is.
enum {
    RS232_KIND_NONE = 0,       // the port stands for no device
    RS232_KIND_ABSENT = 1,     // it names a device that is not there (RS232_COM<n>, unplugged)
    RS232_KIND_OTHER = 2,      // a device that sysfs does not describe, such as a pseudo-terminal
    RS232_KIND_BUILT_IN = 3,   // the PC's own port: a ttyS with a UART behind it, ACPI's
    RS232_KIND_USB = 4,        // a USB adapter
    RS232_KIND_BLUETOOTH = 5,  // a Bluetooth serial port: no cable (rfcomm; BTHENUM on Windows)
    RS232_KIND_MANAGEMENT = 6  // a PC's management console, Intel AMT's Serial-over-LAN port
};
// Returns the kind of port `port`'s device; for a USB adapter writes its product and maker as
// it reports them ("FT232R USB UART (FTDI)", empty when it gives neither; on Windows always
// empty, as RS232_DEVICE's friendly name tells it) into `buffer`, cut to `size` bytes with the
// closing NUL. On Windows a port is a PC's own by ACPI, a management console when it is an
// Intel PCI one.
RS232_API int16_t RS232_ADAPTER(int16_t port, char* buffer, int32_t size);

// Returns the PID of another process that holds port `port`'s device, as a live lock file
// LCK..<name> in /var/lock or /run/lock or its open descriptors in /proc (our user's processes
// only) show, and writes its program name into `buffer` as RS232_ADAPTER does; 0 when none is
// seen. It reads sysfs and /proc: call it when a user asks, not on every read.
RS232_API int32_t RS232_HOLDER(int16_t port, char* buffer, int32_t size);

#ifdef __cplusplus
}
#endif
