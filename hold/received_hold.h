// SPDX-License-Identifier: GPL-3.0-or-later
// Everything held since the program started or the last clear: the received text with its index.
// It belongs to the program, beside the windows; each view is handed it by const reference and
// told by the window what was appended or cleared, so that two views show one hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "received_lines.h"

namespace hold {

class ReceivedHold {
public:
    explicit ReceivedHold(const std::string& cacheFolder = reading::defaultCacheFolder())
        : lines_(cacheFolder) {}

    const reading::ReceivedLines& lines() const { return lines_; }

    // `bytes` with CR LF line breaks, as the receive poll hands them over: how many it holds
    // (fewer when the store is full, and full() says why).
    std::size_t append(std::string_view bytes) { return lines_.append(bytes); }
    void clear() { lines_.clear(); }

    const reading::TextStore::Full& full() const { return lines_.store().full(); }
    // Once after the store began to hold the text in memory.
    std::optional<reading::TextStore::Spill> takeSpill() { return lines_.store().takeSpill(); }

private:
    reading::ReceivedLines lines_;
};

}  // namespace hold
