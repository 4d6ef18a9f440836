// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_renderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace text_view {

namespace {
constexpr std::size_t kCachedLines = 256;  // far more than a screen's worth of lines
}  // namespace

RowRenderer::RowRenderer(const QFont& font, const QPaintDevice* device, qreal width)
    : font_(font), pixelRatio_(device->devicePixelRatioF()), width_(width), glyphs_(font, device) {}

void RowRenderer::reset(const QFont& font, const QPaintDevice* device, qreal width) {
    const qreal pixelRatio = device->devicePixelRatioF();
    const bool glyphsChange = font != font_ || pixelRatio != pixelRatio_;
    if (glyphsChange) {
        glyphs_ = ShownGlyphs(font, device);
        font_ = font;
        pixelRatio_ = pixelRatio;
    }
    if (glyphsChange || width != width_) wrapped_.clear();
    width_ = width;
}

std::shared_ptr<const WrappedLine> RowRenderer::rowsOf(std::size_t line, std::size_t start,
                                                       std::string_view text,
                                                       std::size_t topLine) const {
    // Full: the lines far from the view go, so that those in view are not broken again.
    if (wrapped_.size() > kCachedLines) {
        std::erase_if(wrapped_, [topLine](const auto& entry) {
            return entry.first + kCachedLines / 4 < topLine ||
                   entry.first > topLine + kCachedLines / 4;
        });
        if (wrapped_.size() > kCachedLines / 2) wrapped_.clear();
    }
    Broken& broken = wrapped_[line];
    if (!broken.rows || broken.start != start || broken.rows->length() != text.size())
        broken = {start, std::make_shared<const WrappedLine>(text, glyphs_, width_)};
    return broken.rows;
}

std::optional<std::size_t> RowRenderer::startOf(std::size_t line) const {
    const auto known = wrapped_.find(line);
    if (known == wrapped_.end()) return std::nullopt;
    return known->second.start;
}

// As Qt's layout fills a selection: a row selected whole over its natural width (without the
// blanks a wrapped row was broken at) on the pixels whose centres that covers, a part of a row
// on the whole pixels around it; a selected line break as a blank of whole pixels after it.
void RowRenderer::drawRow(QPainter& painter, QPointF topLeft, std::string_view row,
                          std::size_t selectedFrom, std::size_t selectedTo, const QPalette& palette,
                          RowEnd end) const {
    std::size_t shown = row.size();
    if (end == RowEnd::Wrapped)
        while (shown > 0 && ShownGlyphs::isBlank(static_cast<unsigned char>(row[shown - 1])))
            --shown;
    const bool whole = selectedFrom == 0 && ((end == RowEnd::Wrapped && selectedTo >= shown) ||
                                             end == RowEnd::SelectedLineBreak);
    qreal left = glyphs_.xOf(row, selectedFrom);
    qreal right = glyphs_.xOf(row, std::min(selectedTo, shown));
    if (end == RowEnd::SelectedLineBreak) {
        if (selectedFrom >= selectedTo) left = right;
        right += std::round(glyphs_.advanced(0, ' '));
    }
    const qreal x = topLeft.x();
    const int from = whole ? static_cast<int>(std::ceil(x + left - 0.5))
                           : static_cast<int>(std::floor(x + left));
    const int to = whole ? static_cast<int>(std::ceil(x + right - 0.5))
                         : static_cast<int>(std::ceil(x + right));
    if (from < to && (selectedFrom < selectedTo || end == RowEnd::SelectedLineBreak))
        painter.fillRect(QRect(from, qRound(topLeft.y()), to - from, rowHeight()),
                         palette.brush(QPalette::Highlight));
    if (selectedFrom >= selectedTo) {
        glyphs_.draw(painter, topLeft, row, 0, row.size());
        return;
    }
    glyphs_.draw(painter, topLeft, row, 0, selectedFrom);
    glyphs_.draw(painter, topLeft, row, selectedTo, row.size());
    painter.setPen(palette.color(QPalette::HighlightedText));
    glyphs_.draw(painter, topLeft, row, selectedFrom, selectedTo);
    painter.setPen(palette.color(QPalette::Text));
}

}  // namespace text_view
