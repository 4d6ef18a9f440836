// SPDX-License-Identifier: GPL-3.0-or-later
// Through the C library's iconv, which has the code page as CP1250.
#include <cerrno>
#include <iconv.h>

#include "shown_bytes.h"

namespace reading {

std::optional<char32_t> windows1250CodePoint(unsigned char byte) {
    const iconv_t converter = iconv_open("UTF-32LE", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool converted = iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == 0 && outLeft == 0;
    iconv_close(converter);
    if (!converted) return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

}  // namespace reading
