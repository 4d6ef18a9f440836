// SPDX-License-Identifier: GPL-3.0-or-later
#include "received_lines.h"

#include <new>

namespace reading {

ReceivedLines::ReceivedLines(const std::string& cacheFolder)
    : store_(cacheFolder), bases_{0}, marks_{0} {}

std::size_t ReceivedLines::append(std::string_view bytes) {
    if (!roomInIndexFor(bytes.size())) return 0;
    std::size_t offset = store_.size();
    bytes = bytes.substr(0, store_.append(bytes));
    // Kept in locals through the loop: as members, each byte's stores could alias the bytes.
    char lastByte = lastByte_;
    std::size_t lastStart = lastStart_, count = count_;
    for (char byte : bytes) {
        ++offset;
        // A piece never ends between the two bytes of a line break.
        const bool pieceFull = offset - lastStart >= kMaxPieceBytes && byte != kLineBreak[0];
        const bool lineBreakEnds = byte == kLineBreak[1] && lastByte == kLineBreak[0];
        if (lineBreakEnds || pieceFull) {
            if (count % kPiecesPerMark == 0) mark(count, offset);
            ++count;
            lastStart = offset;
        }
        lastByte = byte;
    }
    lastByte_ = lastByte;
    lastStart_ = lastStart;
    count_ = count;
    return bytes.size();
}

// The index grows before the bytes go in, so that memory running out stops an append cleanly
// instead of leaving bytes that no line holds. Doubled, so that growing it costs little.
bool ReceivedLines::roomInIndexFor(std::size_t bytes) {
    const auto makeRoom = [](auto& entries, std::size_t more) {
        if (entries.capacity() - entries.size() >= more) return;
        entries.reserve(std::max(entries.size() + more, 2 * entries.capacity()));
    };
    // A mark per kPiecesPerMark pieces, and a piece needs at least one byte.
    const std::size_t marks = bytes / kPiecesPerMark + 1;
    try {
        makeRoom(marks_, marks);
        makeRoom(bases_, marks * kPiecesPerMark / kPiecesPerBase + 1);
    } catch (const std::bad_alloc&) {
        store_.refuseForWantOfMemory();
        return false;
    }
    return true;
}

// Piece `piece` starts at `offset`, and is one that the index keeps.
void ReceivedLines::mark(std::size_t piece, std::size_t offset) {
    if (piece % kPiecesPerBase == 0) bases_.push_back(offset);
    marks_.push_back(static_cast<std::uint32_t>(offset - bases_.back()));
}

std::size_t ReceivedLines::markAt(std::size_t mark) const {
    return bases_[mark * kPiecesPerMark / kPiecesPerBase] + marks_[mark];
}

std::size_t ReceivedLines::markBefore(std::size_t offset) const {
    const auto base = std::upper_bound(bases_.begin(), bases_.end(), offset) - 1;
    const std::size_t marksPerBase = kPiecesPerBase / kPiecesPerMark;
    const std::size_t first = static_cast<std::size_t>(base - bases_.begin()) * marksPerBase;
    const auto from = marks_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to =
        marks_.begin() + static_cast<std::ptrdiff_t>(std::min(first + marksPerBase, marks_.size()));
    return static_cast<std::size_t>(std::upper_bound(from, to, offset - *base) - marks_.begin()) -
           1;
}

void ReceivedLines::clear() {
    store_.clear();
    bases_.assign(1, 0);
    marks_.assign(1, 0);
    count_ = 1;
    lastStart_ = 0;
    lastByte_ = 0;
    blocks_ = {};
}

// The rule that append follows, read back from the bytes: a line ends after its line break,
// or as a piece at the first byte from kMaxPieceBytes on that is not a CR.
std::size_t ReceivedLines::nextStart(std::size_t from) const {
    const std::string_view all = bytes();
    std::size_t pieceEnd = from + kMaxPieceBytes;
    while (pieceEnd <= all.size() && all[pieceEnd - 1] == kLineBreak[0]) ++pieceEnd;
    const std::size_t lineBreak =
        all.substr(0, std::min(pieceEnd, all.size())).find(kLineBreak, from);
    return lineBreak == std::string_view::npos ? pieceEnd : lineBreak + kLineBreak.size();
}

ReceivedLines::Block& ReceivedLines::blockNumbered(std::size_t number) const {
    if (blocks_[lastUsedBlock_].number != number) {
        lastUsedBlock_ = 1 - lastUsedBlock_;
        Block& block = blocks_[lastUsedBlock_];
        if (block.number != number) {
            block.number = number;
            block.starts.assign(1, markAt(number));
        }
    }
    return blocks_[lastUsedBlock_];
}

// One line further into the block; its last line read must not be the text's last line.
void ReceivedLines::readOn(Block& block) const {
    block.starts.push_back(nextStart(block.starts.back()));
}

std::size_t ReceivedLines::start(std::size_t piece) const {
    if (piece + 1 >= count_) return lastStart_;
    Block& block = blockNumbered(piece / kPiecesPerMark);
    while (block.starts.size() <= piece % kPiecesPerMark) readOn(block);
    return block.starts[piece % kPiecesPerMark];
}

bool ReceivedLines::lineBreakEndsAt(std::size_t offset) const {
    return offset >= kLineBreak.size() &&
           bytes().substr(offset - kLineBreak.size(), kLineBreak.size()) == kLineBreak;
}

bool ReceivedLines::isLineBreakAt(std::size_t offset) const {
    return bytes().substr(offset, kLineBreak.size()) == kLineBreak;
}

std::size_t ReceivedLines::end(std::size_t piece) const {
    if (piece + 1 >= count_) return size();
    const std::size_t next = start(piece + 1);
    return lineBreakEndsAt(next) ? next - kLineBreak.size() : next;
}

std::string_view ReceivedLines::text(std::size_t piece) const {
    const std::size_t from = start(piece);
    return bytes().substr(from, end(piece) - from);
}

std::size_t ReceivedLines::pieceAt(std::size_t offset) const {
    if (offset >= lastStart_) return count_ - 1;
    const std::size_t mark = markBefore(offset);
    Block& block = blockNumbered(mark);
    // The line after the one holding `offset` is at most the text's last line.
    while (block.starts.back() <= offset && block.starts.size() < kPiecesPerMark) readOn(block);
    const auto after = std::upper_bound(block.starts.begin(), block.starts.end(), offset);
    return mark * kPiecesPerMark + static_cast<std::size_t>(after - block.starts.begin()) - 1;
}

std::size_t ReceivedLines::columnOf(std::size_t piece, std::size_t offset) const {
    const std::size_t from = start(piece);
    return std::min(offset, end(piece)) - from;
}

std::size_t ReceivedLines::nextCharacter(std::size_t offset) const {
    if (offset >= size()) return size();
    return isLineBreakAt(offset) ? offset + kLineBreak.size() : offset + 1;
}

std::size_t ReceivedLines::previousCharacter(std::size_t offset) const {
    if (offset == 0) return 0;
    return lineBreakEndsAt(offset) ? offset - kLineBreak.size() : offset - 1;
}

}  // namespace reading
