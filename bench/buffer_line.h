// SPDX-License-Identifier: GPL-3.0-or-later
// A serial library stand-in that hands out a prepared buffer, as if it had all just arrived.
#pragma once

#include <string>
#include <string_view>

#include "serial_line.h"

class BufferLine final : public reading::SerialLine {
public:
    std::string waiting;
    std::size_t next = 0;

    void arrive(std::string bytes) {
        waiting = std::move(bytes);
        next = 0;
    }
    std::int16_t openCom(std::int16_t port, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t) override {
        return port;
    }
    std::int16_t readByte(std::int16_t) override {
        if (next == waiting.size()) return -1;
        return static_cast<unsigned char>(waiting[next++]);
    }
    void closeCom(std::int16_t) override {}
};

// `bytes` worth of `pattern` over and over.
inline std::string repeated(std::string_view pattern, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + pattern.size());
    while (text.size() < bytes) text += pattern;
    text.resize(bytes);
    return text;
}

// Short lines, as a PICAXE reporting values sends them, or the same with no line break at all.
inline std::string shortLines(std::size_t bytes) { return repeated("137\r\n", bytes); }
inline std::string withoutLineBreaks(std::size_t bytes) { return repeated("137 ", bytes); }

// Lines that never come again: a counter (a megabyte of it lasts 90 s at the line rate).
inline std::string counterLines(std::size_t bytes) {
    std::string text;
    for (unsigned count = 0; text.size() < bytes; ++count) text += std::to_string(count) + "\r\n";
    text.resize(bytes);
    return text;
}

// Lines as a PICAXE sends them while the CD4021's inputs change: every value, 0 to 255, in turn.
inline std::string valueLines(std::size_t bytes) {
    std::string values;
    for (int value = 0; value < 256; ++value) values += std::to_string(value) + "\r\n";
    return repeated(values, bytes);
}
