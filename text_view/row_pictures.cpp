/*
 * Keeps painted rows in a map keyed by their bytes alone: find() looks a row up, worthAPicture()
 * passes it at its second sighting, add() paints and stores it. A change of font, palette, size or
 * pixel ratio goes unnoticed by the key, so old pictures are found until clear().
 */
#include "row_pictures.h"

#include <QPainter>
#include <QPalette>

namespace window {

namespace {
// What the pictures may take together: about two thousand values at the usual size.
constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxSeenOnce = 1 << 16;
}  // namespace

const QImage* RowPictures::find(std::string_view bytes) const {
    if (bytes.size() > kMaxBytes) return nullptr;
    const auto found = pictures_.find(bytes);
    return found == pictures_.end() ? nullptr : &found->second;
}

bool RowPictures::worthAPicture(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return false;
    if (seenOnce_.size() >= kMaxSeenOnce) seenOnce_.clear();
    // A failed insert means the hash was there already; two rows sharing a hash only earn a
    // picture early.
    return !seenOnce_.insert(Hash{}(bytes)).second;
}

const QImage& RowPictures::add(std::string_view bytes, const ShownGlyphs& glyphs, int left,
                               int width, int height, const QPalette& palette, qreal pixelRatio) {
    QImage picture(QSize(width, height) * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(palette.color(QPalette::Base));
    {
        // The painter must end before the picture is moved into the map.
        QPainter painter(&picture);
        painter.setPen(palette.color(QPalette::Text));
        glyphs.draw(painter, QPointF(left, 0), bytes, 0, bytes.size());
    }
    // Emptying comes before the insert, so the new picture survives, but pointers and references
    // handed out earlier dangle.
    if (pictureBytes_ + picture.sizeInBytes() > kMaxPictureBytes) clear();
    pictureBytes_ += picture.sizeInBytes();
    return pictures_.insert_or_assign(std::string(bytes), std::move(picture)).first->second;
}

void RowPictures::clear() {
    pictures_.clear();
    seenOnce_.clear();
    pictureBytes_ = 0;
}

}  // namespace window
