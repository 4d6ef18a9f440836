// SPDX-License-Identifier: GPL-3.0-or-later
// Reads samples back from the received text, in order from any sample on, and lets go of the
// text's pages it read when it is done: a search over a large hold would otherwise leave the
// whole file resident. The store lets them go (TextStore::letGoOfFilePages), and the part of
// the text held in memory is never touched.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "line_scanner.h"
#include "pyramid.h"
#include "received_lines.h"
#include "samples.h"

namespace inputs {

class TextReader {
public:
    TextReader(const reading::ReceivedLines& lines, const Pyramid& pyramid)
        : lines_(lines), pyramid_(pyramid) {}
    ~TextReader() { letGo(); }
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Sample k, read on from the last one read where it follows it.
    Sample at(SampleIndex k);
    // Samples [from, from + out.size()), all below the sample count, read on in one pass from
    // the last one read where `from` follows it. Of a long run of reads on, the pages behind
    // are let go of as it goes.
    void read(SampleIndex from, std::span<Sample> out);
    // The text of piece k, without its line break.
    std::string text(SampleIndex k);
    // Calls `onSample(k, Sample)` for each of [from, to) in order, until it returns false.
    template <typename OnSample>
    void forEach(SampleIndex from, SampleIndex to, OnSample onSample);

    // Lets go of what it read so far.
    void letGo();

private:
    void seek(SampleIndex k);
    // A read begins at `offset` of the text.
    void readsFrom(std::size_t offset);
    void letGoOf(std::size_t from, std::size_t to);
    // Reads on until the next sample is had; false at the end of the text.
    bool readNext(Sample& sample);

    static constexpr std::size_t kReadAhead = 4096;
    // How far apart the text's index marks pieces (a closer spacing would only read less).
    static constexpr std::size_t kPiecesPerMark = 1024;
    // A read of one page maps those around it too (the kernel's fault-around, and large folios):
    // what is let go of is in whole stretches of this.
    static constexpr std::size_t kAround = std::size_t{2} << 20;
    // How much a run of reads on may have read before what lies behind it is let go of.
    static constexpr std::size_t kMostHeld = 4 * kAround;

    const reading::ReceivedLines& lines_;
    const Pyramid& pyramid_;
    SampleIndex next_ = static_cast<SampleIndex>(-1);  // the sample the scanner reads next
    std::size_t offset_ = 0;                           // where in the text it reads on from
    LineScanner scanner_;
    std::size_t touchedFrom_ = static_cast<std::size_t>(-1);
    std::size_t touchedTo_ = 0;
};

template <typename OnSample>
void TextReader::forEach(SampleIndex from, SampleIndex to, OnSample onSample) {
    to = std::min(to, pyramid_.size());
    SampleIndex k = from;
    for (; k < to && k < pyramid_.tailBegin(); ++k)
        if (!onSample(k, at(k))) return;
    for (; k < to; ++k)
        if (!onSample(k, pyramid_.tailSample(k))) return;
}

}  // namespace inputs
