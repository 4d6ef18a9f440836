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

void TextReader::read(SampleIndex from, std::span<Sample> out) {
    const SampleIndex inText = std::min<SampleIndex>(
        out.size(), from < pyramid_.tailBegin() ? pyramid_.tailBegin() - from : 0);
    std::size_t i = 0;
    if (inText > 0) {
        if (from != next_) seek(from);
        const std::string_view all = lines_.bytes();
        while (i < inText && offset_ < all.size())
            offset_ += scanner_.scan(all.substr(offset_, kReadAhead), [&](Sample s, std::size_t) {
                out[i++] = s;
                return i < inText;
            });
        next_ += i;
        touchedTo_ = std::max(touchedTo_, offset_);
        if (touchedTo_ - touchedFrom_ > kMostHeld) {
            const std::size_t behind = offset_ / kAround * kAround;
            letGoOf(touchedFrom_, behind);
            touchedFrom_ = behind;
        }
    }
    for (; i < out.size(); ++i) out[i] = pyramid_.tailSample(from + i);
}

std::string TextReader::text(SampleIndex k) {
    const auto piece = static_cast<std::size_t>(k);
    readsFrom(lines_.start(piece / kPiecesPerMark * kPiecesPerMark));
    std::string text(lines_.text(piece));
    touchedTo_ = std::max(touchedTo_, lines_.end(piece));
    return text;
}

void TextReader::seek(SampleIndex k) {
    // The piece is found by reading on from the last piece the index marks: those bytes are
    // read too.
    const std::size_t piece = static_cast<std::size_t>(k);
    readsFrom(lines_.start(piece / kPiecesPerMark * kPiecesPerMark));
    offset_ = lines_.start(piece);
    scanner_ = LineScanner(offset_ == 0 || lines_.lineBreakEndsAt(offset_));
    next_ = k;
}

// What was read before, if it lies far from here, is let go of first: letting go of everything
// between two far reads (all of a range's middle, for its counts) took milliseconds.
void TextReader::readsFrom(std::size_t offset) {
    if (touchedFrom_ < touchedTo_ &&
        (offset > touchedTo_ + kAround || offset + kAround < touchedFrom_))
        letGo();
    touchedFrom_ = std::min(touchedFrom_, offset);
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
    letGoOf(touchedFrom_, touchedTo_);
    touchedFrom_ = static_cast<std::size_t>(-1);
    touchedTo_ = 0;
}

// All the pages around what was read, a whole number of them, so that the store lets go of the
// last one too.
void TextReader::letGoOf(std::size_t from, std::size_t to) {
    if (from >= to) return;
    lines_.store().letGoOfFilePages(
        from / kAround * kAround, std::min((to + kAround - 1) / kAround * kAround, lines_.size()));
}

}  // namespace inputs
