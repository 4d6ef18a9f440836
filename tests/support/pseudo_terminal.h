// SPDX-License-Identifier: GPL-3.0-or-later
// A pseudo-terminal standing in for the device on the other end of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace testpty {

class Pty {
public:
    Pty();  // opens the pair; only the controlling side stays open here
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& devicePath() const { return path_; }
    int controller() const { return controller_; }
    void send(std::string_view bytes) const;
    // Sends `bytes` from a thread of its own, `piece` bytes a write, as a device goes on
    // sending while the line is read (more than the terminal holds unread); join it after.
    std::thread sendFromAnotherThread(std::string_view bytes, std::size_t piece) const;
    bool anythingSentBack() const;
    void hangUp();  // closes the controlling side, as an unplugged adapter would vanish
    // The line speed as set on the device side, in bits per second.
    std::int32_t speed() const;
    unsigned controlFlags() const;

private:
    int controller_ = -1;
    std::string path_;
};

// Maps COM<port> to `path` for the serial library.
void mapPort(int port, const std::string& path);

}  // namespace testpty
