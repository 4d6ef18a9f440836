// The received bytes with an index of where each line starts, kept up as bytes arrive, so that
// the text box can find any line at once however much it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace window {

class ReceivedLines {
public:
    // A line longer than this is indexed as several pieces, so that laying out the piece in
    // view costs the same however long a stream without CR has run.
    static constexpr std::size_t kMaxPieceBytes = 512;

    ReceivedLines();

    // `bytes` with CR LF line breaks, as the receive poll hands them over.
    void append(std::string_view bytes);
    void clear();

    std::string_view bytes() const { return bytes_; }
    // Lines (and pieces of long lines); at least 1, the last possibly empty.
    std::size_t count() const { return starts_.size(); }
    std::size_t start(std::size_t line) const { return starts_[line]; }
    // Where the line's text ends, before its CR LF if it has one.
    std::size_t end(std::size_t line) const;
    std::string_view text(std::size_t line) const;
    // The line holding byte `offset` (the last line for the end of the text).
    std::size_t lineAt(std::size_t offset) const;

private:
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

}  // namespace window
