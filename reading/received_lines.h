// SPDX-License-Identifier: GPL-3.0-or-later
// The received text: the bytes as they arrived, with CR LF line breaks, held in a TextStore, and
// an index of where every 1024th piece starts (a piece is a line, or 512 bytes of a longer
// one), kept up as bytes arrive; a piece between two is found by reading on from the one
// before it. So any piece is found at once however much the text holds, and the index costs
// under a byte per kilobyte held (4 bytes a mark, each an offset from a 64-bit base that every
// 2^20th piece has). What a line break is, and how an offset maps to a piece and a column, is
// known here and nowhere else.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_store.h"

namespace reading {

class ReceivedLines {
public:
    // A CR arriving from the line becomes this pair; an LF alone is dropped before it gets here.
    static constexpr std::string_view kLineBreak = "\r\n";
    // A line longer than this is indexed as several pieces, so that wrapping the piece in
    // view costs the same however long a stream without CR has run.
    static constexpr std::size_t kMaxPieceBytes = 512;

    // The bytes are held in a file in `cacheFolder` (see TextStore).
    explicit ReceivedLines(const std::string& cacheFolder = defaultCacheFolder());

    // `bytes` with CR LF line breaks, as the receive poll hands them over. How many it holds:
    // all, or fewer when the store is full (see TextStore::full).
    std::size_t append(std::string_view bytes);
    void clear();

    std::string_view bytes() const { return store_.bytes(); }
    std::size_t size() const { return store_.size(); }
    TextStore& store() { return store_; }
    const TextStore& store() const { return store_; }

    // The index's unit, a piece: a line, or one of the pieces of a line longer than
    // kMaxPieceBytes. At least 1, the last possibly empty.
    std::size_t pieceCount() const { return count_; }
    std::size_t start(std::size_t piece) const;
    // Where the piece's text ends, before its line break if it has one.
    std::size_t end(std::size_t piece) const;
    std::string_view text(std::size_t piece) const;
    // The piece holding byte `offset` (the last piece for the end of the text).
    std::size_t pieceAt(std::size_t offset) const;
    // Where `offset` falls in the text of `piece`; a line break counts as the piece's end.
    std::size_t columnOf(std::size_t piece, std::size_t offset) const;

    // Whether a line break begins at `offset`, or ends just before it.
    bool isLineBreakAt(std::size_t offset) const;
    bool lineBreakEndsAt(std::size_t offset) const;
    // The offset one character on or back, a line break counting as one character.
    std::size_t nextCharacter(std::size_t offset) const;
    std::size_t previousCharacter(std::size_t offset) const;

    // Walks the bytes from `from` to `to`: `onText` gets each run between line breaks, and
    // `onLineBreak` each line break, as the part of it that lies in the range.
    template <typename OnText, typename OnLineBreak>
    void forEachRun(std::size_t from, std::size_t to, OnText onText, OnLineBreak onLineBreak) const;

private:
    static constexpr std::size_t kPiecesPerMark = 1024;
    // Up to 2^20 pieces of at most kMaxPieceBytes and a line break: a mark fits in 32 bits.
    static constexpr std::size_t kPiecesPerBase = std::size_t{1} << 20;

    bool roomInIndexFor(std::size_t bytes);
    // Where the piece after the one starting at `from` starts; `from` is not the last piece's.
    std::size_t nextStart(std::size_t from) const;
    void mark(std::size_t piece, std::size_t offset);
    std::size_t markAt(std::size_t mark) const;
    // The last mark at or before `offset`.
    std::size_t markBefore(std::size_t offset) const;

    TextStore store_;
    std::vector<std::uint64_t> bases_;  // where pieces 0, 2^20, 2 * 2^20, ... start
    std::vector<std::uint32_t> marks_;  // where pieces 0, 1024, 2048, ... start, from their base
    std::size_t count_ = 1;
    std::size_t lastStart_ = 0;
    char lastByte_ = 0;
    // The piece starts of the blocks (the pieces from one mark to the next) read last: the rows
    // in view, which may straddle two blocks, are found without reading again.
    struct Block {
        std::size_t number = static_cast<std::size_t>(-1);
        std::vector<std::size_t> starts;  // of its first pieces, as far as read
    };
    Block& blockNumbered(std::size_t number) const;
    void readOn(Block& block) const;
    mutable std::array<Block, 2> blocks_;
    mutable std::size_t lastUsedBlock_ = 0;
};

template <typename OnText, typename OnLineBreak>
void ReceivedLines::forEachRun(std::size_t from, std::size_t to, OnText onText,
                               OnLineBreak onLineBreak) const {
    const std::string_view all = bytes();
    to = std::min(to, all.size());
    from = std::min(from, to);
    if (from < to && from > 0 && isLineBreakAt(from - 1)) {  // starts inside a line break
        onLineBreak(all.substr(from, kLineBreak.size() - 1));
        from += kLineBreak.size() - 1;
    }
    // The search looks one byte past `to`, for a break that the range cuts in two.
    const std::string_view searched = all.substr(0, std::min(to + 1, all.size()));
    while (from < to) {
        const std::size_t lineBreak = std::min(searched.find(kLineBreak, from), to);
        if (lineBreak > from) onText(all.substr(from, lineBreak - from));
        if (lineBreak == to) break;
        const std::size_t after = std::min(lineBreak + kLineBreak.size(), to);
        onLineBreak(all.substr(lineBreak, after - lineBreak));
        from = after;
    }
}

}  // namespace reading
