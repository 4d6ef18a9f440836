// SPDX-License-Identifier: GPL-3.0-or-later
// The received text read as samples, a byte at a time: where the text's index ends a piece (see
// reading::ReceivedLines: after a line break, or at the first byte from kMaxPieceBytes on that
// is not a CR), and whether the piece is a value (see valueOfLine). It carries its state from
// one run of bytes to the next, so that a line split across appends is one sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "received_lines.h"
#include "samples.h"

namespace inputs {

class LineScanner {
public:
    // For reading on from the start of a piece: whether that piece begins a line.
    explicit LineScanner(bool atLineStart = true) : startsLine_(atLineStart) {}

    // Calls `onSample(Sample, end)` for each piece that `bytes` completes, `end` being how many
    // of `bytes` it took up to the piece's end; stops early, returning how many bytes it took,
    // when `onSample` returns false.
    template <typename OnSample>
    std::size_t scan(std::string_view bytes, OnSample onSample);

private:
    enum class Phase : std::uint8_t { Leading, Digits, Trailing, NoValue };
    static constexpr char kCr = reading::ReceivedLines::kLineBreak[0];
    static constexpr char kLf = reading::ReceivedLines::kLineBreak[1];

    void feed(char c) {
        const bool blank = c == ' ' || c == '\t';
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        switch (phase_) {
            case Phase::Leading:
                if (digit < 10) {
                    value_ = digit;
                    digits_ = 1;
                    phase_ = Phase::Digits;
                } else if (!blank) {
                    phase_ = Phase::NoValue;
                }
                break;
            case Phase::Digits:
                if (digit < 10 && digits_ < 3) {
                    value_ = value_ * 10 + digit;
                    ++digits_;
                } else {
                    phase_ = blank ? Phase::Trailing : Phase::NoValue;
                }
                break;
            case Phase::Trailing:
                if (!blank) phase_ = Phase::NoValue;
                break;
            case Phase::NoValue: break;
        }
    }
    Sample finish(bool endsLine) {
        const bool isValue = endsLine && startsLine_ && value_ <= 255 &&
                             (phase_ == Phase::Digits || phase_ == Phase::Trailing);
        const Sample sample{isValue, isValue ? static_cast<std::uint8_t>(value_) : std::uint8_t{0}};
        startsLine_ = endsLine;
        phase_ = Phase::Leading;
        pieceBytes_ = 0;
        return sample;
    }

    bool startsLine_;
    bool afterCr_ = false;
    Phase phase_ = Phase::Leading;
    unsigned digits_ = 0;
    unsigned value_ = 0;
    std::size_t pieceBytes_ = 0;
};

template <typename OnSample>
std::size_t LineScanner::scan(std::string_view bytes, OnSample onSample) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        ++pieceBytes_;
        if (afterCr_) {
            afterCr_ = false;
            if (byte == kLf) {
                if (!onSample(finish(true), i + 1)) return i + 1;
                continue;
            }
            phase_ = Phase::NoValue;  // a CR in the text, not a line break
        }
        if (byte == kCr) {
            afterCr_ = true;
            continue;
        }
        feed(byte);
        if (pieceBytes_ >= reading::ReceivedLines::kMaxPieceBytes &&
            !onSample(finish(false), i + 1))
            return i + 1;
    }
    return bytes.size();
}

}  // namespace inputs
