// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes that the rig's host side sends and its guest side expects, made from a seed on both
// sides: seed 0 is every byte value once, 0 to 255 over and over; any other seed pseudo-random
// bytes.
#pragma once

#include <cstdint>

class ByteSequence {
public:
    explicit ByteSequence(std::uint32_t seed) : seed_(seed), state_(seed) {}
    unsigned char next() {
        if (seed_ == 0) return static_cast<unsigned char>(count_++);
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<unsigned char>(state_ >> 16);
    }

private:
    std::uint32_t seed_;
    std::uint32_t state_;
    std::uint32_t count_ = 0;
};
