// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_reader.h"

#include <algorithm>

namespace inputs {

Sample TextReader::at(SampleIndex k) {
    if (k >= pyramid_.tailBegin()) return pyramid_.tailSample(k);
    if (k != next_) seek(k);
    Sample sample;
    readNext(sample);
    return sample;
}

std::string TextReader::text(SampleIndex k) {
    const auto piece = static_cast<std::size_t>(k);
    touchedFrom_ = std::min(touchedFrom_, lines_.start(piece / kPiecesPerMark * kPiecesPerMark));
    std::string text(lines_.text(piece));
    touchedTo_ = std::max(touchedTo_, lines_.end(piece));
    return text;
}

void TextReader::seek(SampleIndex k) {
    // The piece is found by reading on from the last piece the index marks: those bytes are
    // read too.
    const std::size_t piece = static_cast<std::size_t>(k);
    touchedFrom_ = std::min(touchedFrom_, lines_.start(piece / kPiecesPerMark * kPiecesPerMark));
    offset_ = lines_.start(piece);
    scanner_ = LineScanner(offset_ == 0 || lines_.lineBreakEndsAt(offset_));
    next_ = k;
}

bool TextReader::readNext(Sample& sample) {
    const std::string_view all = lines_.bytes();
    bool found = false;
    while (!found && offset_ < all.size()) {
        const std::string_view ahead = all.substr(offset_, kReadAhead);
        offset_ += scanner_.scan(ahead, [&](Sample s, std::size_t) {
            sample = s;
            found = true;
            return false;
        });
        touchedTo_ = std::max(touchedTo_, offset_);
    }
    if (found) ++next_;
    return found;
}

void TextReader::letGo() {
    if (touchedFrom_ >= touchedTo_) return;
    if (nullDevice_ >= 0) {
        // A read of one page maps those around it too (the kernel's fault-around, and large
        // folios): all of them are let go of, a whole number of pages, so that the store lets go
        // of the last one too.
        constexpr std::size_t kAround = std::size_t{2} << 20;
        const std::size_t from = touchedFrom_ / kAround * kAround;
        const std::size_t to =
            std::min((touchedTo_ + kAround - 1) / kAround * kAround, lines_.size());
        lines_.store().writeTo(nullDevice_, from, to);
    }
    touchedFrom_ = static_cast<std::size_t>(-1);
    touchedTo_ = 0;
}

}  // namespace inputs
