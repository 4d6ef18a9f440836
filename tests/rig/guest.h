// SPDX-License-Identifier: GPL-3.0-or-later
// The rig's Linux guest under QEMU, as the host side drives it: a 16550 UART (the guest's ttyS1)
// and an FTDI-type USB serial adapter (ttyUSB0), whose far ends are sockets here; the guest
// program's commands and answers over its console; QEMU's monitor; and QEMU's trace of what the
// guest's drivers programmed into the emulated chips.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace rig {

struct GuestFiles {
    std::string cache;  // the folder they are kept in, with what was learnt about KVM here
    std::string kernel;
    std::string initrd;
};

// Builds (or finds in the cache) the guest's kernel and initramfs.
GuestFiles buildGuest();

class Guest {
public:
    // Boots the guest, with KVM when it works here and plain emulation otherwise, and waits for
    // the guest program. Throws std::runtime_error when it does not come up.
    explicit Guest(const GuestFiles& files);
    ~Guest();
    Guest(const Guest&) = delete;
    Guest& operator=(const Guest&) = delete;

    const std::string& accelerator() const { return accelerator_; }

    // Sends one command line to the guest program and returns its answer's fields
    // (word 0 under "", then key=value pairs).
    std::map<std::string, std::string> command(const std::string& line, int timeoutMs = 20000);

    // A command to QEMU's monitor; returns what it printed.
    std::string monitor(const std::string& line);

    // The far ends of the two lines.
    int uart() const { return uart_; }
    int usb() const { return usb_; }
    // Writes `bytes` to a far end at `bytesPerSecond` (0: at once).
    static void send(int socket, std::string_view bytes, long bytesPerSecond = 0);
    // What the guest has sent on a far end so far (never blocks).
    static std::string sentByGuest(int socket);

    // QEMU's trace lines of `event` since the last call of markTrace().
    void markTrace();
    std::vector<std::string> traced(std::string_view event) const;

private:
    bool boot(const GuestFiles& files, const std::string& accelerator, int readyTimeoutMs);
    void stop();
    std::string readLine(int timeoutMs);

    std::string dir_;
    std::string accelerator_;
    pid_t qemu_ = -1;
    int toGuest_ = -1, fromGuest_ = -1;
    int uart_ = -1, usb_ = -1;
    std::string pending_;
    off_t traceMark_ = 0;
};

}  // namespace rig
