#include "received_lines.h"

namespace reading {

ReceivedLines::ReceivedLines() : starts_{0} {}

void ReceivedLines::append(std::string_view bytes) {
    std::size_t offset = bytes_.size();
    bytes_.append(bytes);
    for (char byte : bytes) {
        ++offset;
        // A piece never ends between the two bytes of a line break.
        const bool pieceFull = offset - starts_.back() >= kMaxPieceBytes && byte != kLineBreak[0];
        if ((byte == kLineBreak.back() && lineBreakEndsAt(offset)) || pieceFull)
            starts_.push_back(offset);
    }
}

void ReceivedLines::clear() {
    bytes_.clear();
    starts_.assign(1, 0);
}

bool ReceivedLines::lineBreakEndsAt(std::size_t offset) const {
    return offset >= kLineBreak.size() &&
           std::string_view(bytes_).substr(offset - kLineBreak.size(), kLineBreak.size()) ==
               kLineBreak;
}

bool ReceivedLines::isLineBreakAt(std::size_t offset) const {
    return std::string_view(bytes_).substr(offset, kLineBreak.size()) == kLineBreak;
}

std::size_t ReceivedLines::end(std::size_t line) const {
    if (line + 1 == starts_.size()) return bytes_.size();
    const std::size_t next = starts_[line + 1];
    return lineBreakEndsAt(next) ? next - kLineBreak.size() : next;
}

std::string_view ReceivedLines::text(std::size_t line) const {
    return std::string_view(bytes_).substr(start(line), end(line) - start(line));
}

std::size_t ReceivedLines::lineAt(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t ReceivedLines::columnOf(std::size_t line, std::size_t offset) const {
    return std::min(offset, end(line)) - start(line);
}

std::size_t ReceivedLines::nextCharacter(std::size_t offset) const {
    if (offset >= bytes_.size()) return bytes_.size();
    return isLineBreakAt(offset) ? offset + kLineBreak.size() : offset + 1;
}

std::size_t ReceivedLines::previousCharacter(std::size_t offset) const {
    if (offset == 0) return 0;
    return lineBreakEndsAt(offset) ? offset - kLineBreak.size() : offset - 1;
}

}  // namespace reading
