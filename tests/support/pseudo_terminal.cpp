// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudo_terminal.h"

#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

#include "pty_speed.h"

namespace testpty {

Pty::Pty() {
    int device = -1;
    char name[256];
    if (openpty(&controller_, &device, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    close(device);
}

Pty::~Pty() { hangUp(); }

void Pty::send(std::string_view bytes) const {
    // One write may take fewer bytes than asked, so the rest goes out in further rounds.
    while (!bytes.empty()) {
        const ssize_t n = write(controller_, bytes.data(), bytes.size());
        if (n <= 0) throw std::runtime_error("write to pty failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The thread holds `this` and a view, not copies, so this object and the bytes must outlive the
// join. Ten bytes with a piece of 4 go out as 4, 4 and 2; a piece of 0 would never advance.
std::thread Pty::sendFromAnotherThread(std::string_view bytes, std::size_t piece) const {
    return std::thread([this, bytes, piece] {
        for (std::size_t at = 0; at < bytes.size(); at += piece) send(bytes.substr(at, piece));
    });
}

// The zero timeout makes poll answer at once, so this tells only what has arrived by now.
bool Pty::anythingSentBack() const {
    pollfd p{controller_, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// Setting -1 makes a second call, such as the destructor's, do nothing instead of closing a
// descriptor number that may have been reused.
void Pty::hangUp() {
    if (controller_ >= 0) close(controller_);
    controller_ = -1;
}

// The controlling side's terminal requests act on the device side's settings.
std::int32_t Pty::speed() const { return speedOf(controller_); }

// The settings start zeroed, so a failed request gives 0.
unsigned Pty::controlFlags() const {
    termios t{};
    tcgetattr(controller_, &t);
    return t.c_cflag;
}

void mapPort(int port, const std::string& path) {
    setenv(("RS232_COM" + std::to_string(port)).c_str(), path.c_str(), 1);
}

}  // namespace testpty
