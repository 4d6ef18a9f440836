// SPDX-License-Identifier: GPL-3.0-or-later
// The line: a pseudo-terminal whose device side a reader opens, written at a baud rate's pace.
#pragma once

#include <string>
#include <string_view>
#include <time.h>

#include "monotonic_clock.h"

namespace sim {

class DeviceSide {
public:
    // Throws std::runtime_error when no pseudo-terminal or symlink can be made.
    DeviceSide(long baud, const std::string& link);
    ~DeviceSide();
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    const std::string& path() const { return path_; }
    bool readerPresent() const;
    // Writes `bytes` no faster than the baud rate allows; false when stopped or the write failed.
    bool send(std::string_view bytes, const StopFlag& stopping);

private:
    int controller_ = -1;
    std::string path_;
    std::string link_;
    long bytesPerSecond_;
    timespec due_{};  // when the last byte sent is through the line
};

}  // namespace sim
