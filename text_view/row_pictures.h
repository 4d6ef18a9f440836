// Pictures of short rows, by their bytes: lines that fit one row, and the rows of lines that
// wrap. A PICAXE reports the same few values again and again, with line breaks or without;
// copying a row's picture onto the screen costs a fraction of drawing its glyphs, which at the
// line rate is most of what a tick costs.
#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "shown_glyphs.h"

class QPalette;

namespace window {

class RowPictures {
public:
    // The picture of a row of `bytes`, or null; rows longer than kMaxBytes have none.
    const QImage* find(std::string_view bytes) const;
    // Whether a row of `bytes` that has no picture should get one: from the second time it
    // is asked. So a stream of rows that never come again costs no more than drawing them.
    bool worthAPicture(std::string_view bytes);
    // Draws a row of `bytes` into a picture `width` wide by `height` high, the text `left`
    // pixels in, and keeps it.
    const QImage& add(std::string_view bytes, const ShownGlyphs& glyphs, int left, int width,
                      int height, const QPalette& palette, qreal pixelRatio);
    void clear();

private:
    static constexpr std::size_t kMaxBytes = 64;  // longer rows rarely come again the same

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const {
            return std::hash<std::string_view>{}(bytes);
        }
    };
    std::unordered_map<std::string, QImage, Hash, std::equal_to<>> pictures_;
    std::unordered_set<std::size_t> seenOnce_;  // hashes of rows seen without a picture
    std::size_t pictureBytes_ = 0;
};

}  // namespace window
