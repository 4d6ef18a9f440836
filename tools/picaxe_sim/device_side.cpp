// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_side.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace sim {

DeviceSide::DeviceSide(long baud, const std::string& link)
    : link_(link), bytesPerSecond_(std::max(1L, baud / 10)) {
    int device = -1;
    termios raw{};
    cfmakeraw(&raw);
    // Raw from the start, so that nothing is translated before the reader sets the line up.
    if (openpty(&controller_, &device, nullptr, &raw, nullptr) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    path_ = ttyname(device);
    close(device);  // the reader opens it; until then nobody is listening
    if (!link_.empty()) {
        unlink(link_.c_str());
        if (symlink(path_.c_str(), link_.c_str()) != 0) {
            close(controller_);
            throw std::runtime_error("cannot make the symlink " + link_);
        }
    }
    due_ = now();
}

DeviceSide::~DeviceSide() {
    if (!link_.empty()) unlink(link_.c_str());
    close(controller_);
}

// With nobody holding the device side open the controlling side reports a hang-up.
bool DeviceSide::readerPresent() const {
    pollfd p{controller_, POLLOUT, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) == 0;
}

bool DeviceSide::send(std::string_view bytes, const StopFlag& stopping) {
    // Chunks of what the line carries in 10 ms, each written when its last byte would be through.
    const std::size_t chunk = static_cast<std::size_t>(std::max(1L, bytesPerSecond_ / 100));
    // After a pause the line is idle: pacing starts again from now, not from the last byte.
    if (const timespec current = now(); earlier(due_, current)) due_ = current;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, chunk);
        due_ = later(due_, static_cast<long long>(piece.size()) * 1'000'000'000 / bytesPerSecond_);
        if (!sleepUntil(due_, stopping)) return false;
        for (std::string_view rest = piece; !rest.empty();) {
            const ssize_t n = write(controller_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR && !stopping) continue;
            if (n <= 0) return false;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        bytes.remove_prefix(piece.size());
    }
    return true;
}

}  // namespace sim
