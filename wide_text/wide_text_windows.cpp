// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_text_windows.h"

#include <windows.h>

namespace wide_text {

// Converts in two calls: the first, without a buffer, only measures, and the second fills a string
// of that size. The explicit length means no terminating null is counted or written.
std::string utf8(std::wstring_view text) {
    // The Win32 call treats a length of 0 as an error.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr);
    return converted;
}

std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // Counts UTF-16 units, not bytes: the two bytes of "é" need one.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), size);
    return converted;
}

}  // namespace wide_text
