// A serial library stand-in that hands out a prepared buffer, as if it had all just arrived.
#pragma once

#include <string>

#include "reading/serial_line.h"

class BufferLine final : public reading::SerialLine {
public:
    std::string waiting;
    std::size_t next = 0;

    void arrive(std::string bytes) {
        waiting = std::move(bytes);
        next = 0;
    }
    std::int16_t openCom(std::int16_t port, std::int32_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t, std::int16_t) override {
        return port;
    }
    std::int16_t readByte(std::int16_t) override {
        if (next == waiting.size()) return -1;
        return static_cast<unsigned char>(waiting[next++]);
    }
    void closeCom(std::int16_t) override {}
};

// `bytes` worth of the lines "137" CR LF, or of "137 " with no line break at all.
inline std::string shortLines(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) text += "137\r\n";
    text.resize(bytes);
    return text;
}

inline std::string withoutLineBreaks(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) text += "137 ";
    text.resize(bytes);
    return text;
}
