// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_bytes.h"

#include <array>

namespace reading {

namespace {

using ShownCodePoints = std::array<char32_t, 256>;
using ShownCharacters = std::array<std::string, 256>;

std::string utf8Of(char32_t code) {
    std::string utf8;
    if (code < 0x80) {
        utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | code >> 6);
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {  // the code page has nothing beyond the Basic Multilingual Plane
        utf8 += static_cast<char>(0xE0 | code >> 12);
        utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    return utf8;
}

ShownCodePoints buildCodePoints() {
    ShownCodePoints table{};
    for (int byte = 0; byte < 256; ++byte) {
        const std::optional<char32_t> code = windows1250CodePoint(static_cast<unsigned char>(byte));
        // Bytes the code page leaves undefined may come back as invisible C1 controls.
        const bool defined = code && (*code < 0x80 || *code > 0x9F);
        table[static_cast<std::size_t>(byte)] = defined ? *code : U'\uFFFD';
    }
    table[0] = U'\u25CB';  // WHITE CIRCLE: the window's fonts have no SYMBOL FOR NULL
    return table;
}

const ShownCodePoints& shownCodePoints() {
    static const ShownCodePoints table = buildCodePoints();
    return table;
}

ShownCharacters buildUtf8() {
    ShownCharacters table;
    for (std::size_t byte = 0; byte < 256; ++byte) table[byte] = utf8Of(shownCodePoints()[byte]);
    return table;
}

}  // namespace

char32_t shownCodePoint(unsigned char byte) { return shownCodePoints()[byte]; }

void appendShownUtf8(std::string& utf8, std::string_view bytes) {
    static const ShownCharacters table = buildUtf8();
    for (const unsigned char byte : bytes) utf8 += table[byte];
}

}  // namespace reading
