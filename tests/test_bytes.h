// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as the tests compare them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "value_log.h"
#include "write_all.h"

// What the received text holds once `sent` has arrived: CR as CR LF, LF dropped.
inline std::string asReceived(std::string_view sent) {
    std::string text;
    for (char c : sent) {
        if (c == '\r')
            text += "\r\n";
        else if (c != '\n')
            text += c;
    }
    return text;
}

// `pattern` over and over, to `size` bytes.
inline std::string repeated(std::string_view pattern, std::size_t size) {
    std::string bytes;
    bytes.reserve(size + pattern.size());
    while (bytes.size() < size) bytes += pattern;
    bytes.resize(size);
    return bytes;
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An append of `bytes`.
inline reading::Appending writing(std::string bytes) { return {std::move(bytes), 0, {}}; }
