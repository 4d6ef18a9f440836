// SPDX-License-Identifier: GPL-3.0-or-later
#include "lane_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace inputs_view {

LaneGeometry::LaneGeometry(QSize size, qreal scale)
    : thickness(std::max(1, static_cast<int>(std::lround(scale)))),
      left(static_cast<int>(std::lround(76 * scale))),
      width(size.width()),
      height(size.height()) {
    const int axis = static_cast<int>(std::lround(34 * scale));
    top_ = static_cast<int>(std::lround(4 * scale));
    unit_ = std::max(6, (height - axis - top_) / 10);
    margin_ = std::max(1, unit_ / 5);
    axisTop = top_ + 10 * unit_;
}

int LaneGeometry::valueRow(std::uint8_t value) const {
    const QRect lane = valueLane();
    return lane.bottom() - (value * (lane.height() - thickness)) / 255 - (thickness - 1);
}

int LaneGeometry::laneAt(int y) const {
    if (y < top_ || y >= axisTop) return -1;
    return std::min(8, (y - top_) / unit_);
}

ColumnSummary invertedColumn(ColumnSummary column, std::uint8_t inverted) {
    if (!column.value || inverted == 0) return column;
    const std::uint8_t ever = column.everHigh, always = column.alwaysHigh;
    column.everHigh = static_cast<std::uint8_t>((ever & ~inverted) | (~always & inverted));
    column.alwaysHigh = static_cast<std::uint8_t>((always & ~inverted) | (~ever & inverted));
    return column;
}

namespace {

// The picture's pixels, reached without a call per pixel.
QRgb* pixel(QImage& picture, int x, int y) {
    return reinterpret_cast<QRgb*>(picture.bits() + y * picture.bytesPerLine()) + x;
}

void drawHatch(QImage& picture, int x, int top, int bottom, int thickness) {
    const int period = 4 * thickness;
    for (int y = top; y <= bottom; ++y)
        if ((x + y) % period < thickness) *pixel(picture, x, y) = LaneColors::kGap;
}

void fillColumn(QImage& picture, int x, int top, int bottom, QRgb colour) {
    const qsizetype stride = picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb* at = pixel(picture, x, top);
    for (int y = top; y <= bottom; ++y, at += stride) *at = colour;
}

// An input's level in a column, when it kept one.
enum class Level { None, Low, High, Both };

Level levelOf(const ColumnSummary& column, int input) {
    if (!column.value) return Level::None;
    const bool ever = (column.everHigh >> input) & 1, always = (column.alwaysHigh >> input) & 1;
    return always ? Level::High : ever ? Level::Both : Level::Low;
}

void drawInputLane(QImage& picture, const LaneGeometry& g, std::span<const ColumnSummary> columns,
                   int input) {
    const int high = g.highRow(input), low = g.lowRow(input), t = g.thickness;
    Level previous = Level::None;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int x = g.left + static_cast<int>(c);
        const ColumnSummary& column = columns[c];
        if (column.gap) drawHatch(picture, x, high, low, t);
        const Level level = levelOf(column, input);
        const bool busy = (column.busy >> input) & 1;
        if (busy)
            fillColumn(picture, x, high, low, LaneColors::kBusy);
        else if (level == Level::Both ||
                 (level != Level::None && previous != Level::None && previous != level))
            fillColumn(picture, x, high, low, LaneColors::kLine);  // an edge
        else if (level == Level::High)
            fillColumn(picture, x, high, high + t - 1, LaneColors::kLine);
        else if (level == Level::Low)
            fillColumn(picture, x, low - t + 1, low, LaneColors::kLine);
        // After a busy or mixed column the level is not known: no edge is drawn on it.
        previous = busy || level == Level::Both ? Level::None : level;
    }
}

void drawValueLane(QImage& picture, const LaneGeometry& g, std::span<const ColumnSummary> columns) {
    const QRect lane = g.valueLane();
    bool afterValue = false;
    int previousTop = 0, previousBottom = 0;  // the rows the previous column spanned
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int x = g.left + static_cast<int>(c);
        const ColumnSummary& column = columns[c];
        if (column.gap) drawHatch(picture, x, lane.top(), lane.bottom(), g.thickness);
        if (!column.value) {
            afterValue = false;
            continue;
        }
        const int top = g.valueRow(column.max), bottom = g.valueRow(column.min) + g.thickness - 1;
        // The step from the previous column's level.
        fillColumn(picture, x, afterValue ? std::min(top, previousTop) : top,
                   afterValue ? std::max(bottom, previousBottom) : bottom, LaneColors::kValue);
        afterValue = true;
        previousTop = top;
        previousBottom = bottom;
    }
}

}  // namespace

void drawLanes(QImage& picture, const LaneGeometry& geometry,
               std::span<const ColumnSummary> columns, std::uint8_t inverted) {
    picture.fill(LaneColors::kBackground);
    {
        QPainter painter(&picture);
        for (int lane = 1; lane < 8; lane += 2)
            painter.fillRect(0, geometry.laneTop(lane), geometry.width,
                             geometry.laneTop(lane + 1) - geometry.laneTop(lane),
                             QColor::fromRgba(LaneColors::kStripe));
    }
    std::vector<ColumnSummary> shown(columns.size());
    std::ranges::transform(columns, shown.begin(), [inverted](const ColumnSummary& c) {
        return invertedColumn(c, inverted);
    });
    for (int input = 0; input < 8; ++input) drawInputLane(picture, geometry, shown, input);
    drawValueLane(picture, geometry, columns);
}

}  // namespace inputs_view
