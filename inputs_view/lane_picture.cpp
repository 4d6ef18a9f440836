// SPDX-License-Identifier: GPL-3.0-or-later
#include "lane_picture.h"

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
    if (!column.hasValue || inverted == 0) return column;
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

void drawHatch(QImage& picture, const LaneGeometry& g, int x, int top, int bottom) {
    const long period = 4 * g.thickness;
    for (int y = top; y <= bottom; ++y)
        if (((x - g.hatchOrigin + y) % period + period) % period < g.thickness)
            *pixel(picture, x, y) = LaneColors::kGap;
}

void fillColumn(QImage& picture, int x, int top, int bottom, QRgb colour) {
    const qsizetype stride = picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb* at = pixel(picture, x, top);
    for (int y = top; y <= bottom; ++y, at += stride) *at = colour;
}

// An input's level in a column.
enum class Level { None, Low, High, Both };

Level levelOf(const ColumnSummary& column, int input) {
    if (!column.hasValue) return Level::None;
    const bool ever = (column.everHigh >> input) & 1, always = (column.alwaysHigh >> input) & 1;
    return always ? Level::High : ever ? Level::Both : Level::Low;
}

bool isLevel(Level level) { return level == Level::Low || level == Level::High; }

// A column that holds both levels is one edge when it lies between two columns of a level
// each, the two different; any other is a busy block: more edges than it can show, or, for
// two neighbouring columns with an edge each, more than one edge per two pixels. A column
// of one level after one of the other is an edge.
void drawInputLane(QImage& picture, const LaneGeometry& g, std::span<const ColumnSummary> columns,
                   int input) {
    const int high = g.highRow(input), low = g.lowRow(input), t = g.thickness;
    // columns[0] and columns.back() lie outside the picture, for the neighbours.
    for (std::size_t c = 1; c + 1 < columns.size(); ++c) {
        const int x = g.left + static_cast<int>(c) - 1;
        const Level before = levelOf(columns[c - 1], input), level = levelOf(columns[c], input),
                    after = levelOf(columns[c + 1], input);
        if (columns[c].hasGap) drawHatch(picture, g, x, high, low);
        if (level == Level::Both && isLevel(before) && isLevel(after) && before != after)
            fillColumn(picture, x, high, low, LaneColors::kLine);
        else if (level == Level::Both)
            fillColumn(picture, x, high, low, LaneColors::kBusy);
        else if (isLevel(level) && isLevel(before) && before != level)
            fillColumn(picture, x, high, low, LaneColors::kLine);
        else if (level == Level::High)
            fillColumn(picture, x, high, high + t - 1, LaneColors::kLine);
        else if (level == Level::Low)
            fillColumn(picture, x, low - t + 1, low, LaneColors::kLine);
    }
}

void drawValueLane(QImage& picture, const LaneGeometry& g, std::span<const ColumnSummary> columns) {
    const QRect lane = g.valueLane();
    bool afterValue = columns[0].hasValue;
    // The rows the previous column spanned.
    int previousTop = g.valueRow(columns[0].max);
    int previousBottom = g.valueRow(columns[0].min) + g.thickness - 1;
    for (std::size_t c = 1; c + 1 < columns.size(); ++c) {
        const int x = g.left + static_cast<int>(c) - 1;
        const ColumnSummary& column = columns[c];
        if (column.hasGap) drawHatch(picture, g, x, lane.top(), lane.bottom());
        if (!column.hasValue) {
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
    fillBackground(picture, geometry, geometry.left,
                   geometry.left + static_cast<int>(columns.size()) - 2);
    std::vector<ColumnSummary> shown(columns.size());
    std::ranges::transform(columns, shown.begin(), [inverted](const ColumnSummary& c) {
        return invertedColumn(c, inverted);
    });
    for (int input = 0; input < 8; ++input) drawInputLane(picture, geometry, shown, input);
    drawValueLane(picture, geometry, columns);
}

void fillBackground(QImage& picture, const LaneGeometry& geometry, int from, int to) {
    if (to <= from) return;
    // Row by row: a painter costs more than the few columns a tick brings.
    for (int y = 0; y < geometry.height; ++y) {
        const int lane = geometry.laneAt(y);
        const bool striped = lane >= 0 && lane < 8 && lane % 2 == 1;
        std::fill_n(pixel(picture, from, y), to - from,
                    striped ? LaneColors::kStripe : LaneColors::kBackground);
    }
}

void drawNoData(QImage& picture, const LaneGeometry& geometry, const std::vector<bool>& noData) {
    // Row by row over each run of such columns, as the picture lies in memory.
    for (std::size_t c = 1; c + 1 < noData.size();) {
        if (!noData[c]) {
            ++c;
            continue;
        }
        const std::size_t from = c;
        while (c + 1 < noData.size() && noData[c]) ++c;
        for (int y = 0; y < geometry.axisTop; ++y)
            std::fill_n(pixel(picture, geometry.left + int(from) - 1, y), c - from,
                        LaneColors::kNoData);
    }
}

}  // namespace inputs_view
