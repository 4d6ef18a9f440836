// SPDX-License-Identifier: GPL-3.0-or-later
// Received text for the inputs' model's tests, made at random.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace streams {

// Streams as the receive poll hands them over: CR LF line breaks.
inline std::string valueLine(std::mt19937_64& random) {
    return std::to_string(random() % 256) + "\r\n";
}

inline std::string mixed(std::mt19937_64& random, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        switch (random() % 12) {
            case 0: text += "\r\n"; break;
            case 1: text += " \t" + std::to_string(random() % 300) + " \r\n"; break;
            case 2: text += "ahoj 12\r\n"; break;
            case 3: text += std::string(400 + random() % 700, '7') + "\r\n"; break;  // long
            case 4: text += random() % 2 ? "255\r\n" : "0\r\n"; break;
            default: text += valueLine(random);
        }
    }
    return text;
}

// Long runs of one value with rare changes, as switches give, and runs of gaps.
inline std::string switches(std::mt19937_64& random, int lines) {
    std::string text;
    std::uint8_t value = 0;
    for (int i = 0; i < lines; ++i) {
        if (random() % 5000 == 0) value ^= static_cast<std::uint8_t>(1u << (random() % 8));
        if (random() % 20000 == 0)
            for (int gap = static_cast<int>(random() % 3000); gap > 0; --gap) text += "x\r\n";
        text += std::to_string(value) + "\r\n";
    }
    return text;
}

inline std::string flips(std::mt19937_64& random, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += random() % 7 == 0 ? "0\r\n" : "255\r\n";
    return text;
}

}  // namespace streams
