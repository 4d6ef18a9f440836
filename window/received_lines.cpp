/*
 * Appends received bytes to one string and notes the offset after each LF or full piece as the
 * next start. `starts_` begins with 0 and is never empty, which the lookups rely on.
 */
#include "received_lines.h"

#include <algorithm>

namespace window {

ReceivedLines::ReceivedLines() : starts_{0} {}

void ReceivedLines::append(std::string_view bytes) {
    std::size_t offset = bytes_.size();
    bytes_.append(bytes);
    for (char byte : bytes) {
        ++offset;
        // A CR as byte 512 puts the cut off by one byte.
        const bool lineBreak = byte == '\n';
        // A piece never ends between the CR and LF of a line break.
        const bool pieceFull = offset - starts_.back() >= kMaxPieceBytes && byte != '\r';
        if (lineBreak || pieceFull) starts_.push_back(offset);
    }
}

void ReceivedLines::clear() {
    bytes_.clear();
    starts_.assign(1, 0);
}

std::size_t ReceivedLines::end(std::size_t line) const {
    if (line + 1 == starts_.size()) return bytes_.size();
    const std::size_t next = starts_[line + 1];
    return bytes_[next - 1] == '\n' ? next - 2 : next;
}

std::string_view ReceivedLines::text(std::size_t line) const {
    return std::string_view(bytes_).substr(start(line), end(line) - start(line));
}

std::size_t ReceivedLines::lineAt(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

}  // namespace window
