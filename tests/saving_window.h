// SPDX-License-Identifier: GPL-3.0-or-later
// What saving_window receives before it saves, for the test that kills it.
#pragma once

#include <cstddef>
#include <string>

// Values as a PICAXE sends them, CR LF after each, to `size` bytes.
inline std::string valuesToSend(std::size_t size) {
    std::string values;
    for (int i = 0; values.size() < size; ++i) values += std::to_string(i % 256) + "\r\n";
    return values;
}
