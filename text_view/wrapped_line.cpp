#include "wrapped_line.h"

#include <algorithm>

namespace window {

WrappedLine::WrappedLine(std::string_view text, const ShownGlyphs& glyphs, qreal width)
    : starts_{0}, length_(text.size()) {
    std::size_t rowStart = 0, afterBlank = 0;
    qreal x = 0;
    const auto startRowAt = [&](std::size_t column) {
        starts_.push_back(static_cast<std::uint32_t>(column));
        rowStart = column;
    };
    for (std::size_t column = 0; column < text.size(); ++column) {
        const auto byte = static_cast<unsigned char>(text[column]);
        if (ShownGlyphs::isBlank(byte)) {
            x = glyphs.advanced(x, byte);
            afterBlank = column + 1;
            continue;
        }
        if (glyphs.advanced(x, byte) > width && column > rowStart) {
            // The word goes to a new row; one too long for a row is broken where it crosses.
            startRowAt(afterBlank > rowStart ? afterBlank : column);
            x = glyphs.xOf(text.substr(rowStart, column - rowStart), column - rowStart);
            if (glyphs.advanced(x, byte) > width && column > rowStart) {
                startRowAt(column);
                x = 0;
            }
        }
        x = glyphs.advanced(x, byte);
    }
}

int WrappedLine::rowOf(std::size_t column) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), column);
    return static_cast<int>(after - starts_.begin()) - 1;
}

std::size_t WrappedLine::rowEnd(int row) const {
    return row + 1 < rowCount() ? starts_[static_cast<std::size_t>(row) + 1] : length_;
}

std::size_t WrappedLine::lastCaretColumn(int row) const {
    return row + 1 < rowCount() ? rowEnd(row) - 1 : length_;
}

}  // namespace window
