// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes' picture in device pixels, one column of summaries a device pixel wide, so that
// every line is whole pixels thick at any scale: eight lanes, Vstup 0 at the top, and the value.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <span>
#include <vector>

#include "sample_source.h"

namespace inputs_view {

// Where each lane lies in a picture of `size` device pixels drawn at `scale` device pixels
// to a logical one.
struct LaneGeometry {
    LaneGeometry(QSize size, qreal scale);

    int thickness;  // of a level's line
    int left;       // where the columns begin, after the lanes' names
    int axisTop;    // where the time axis begins, under the lanes
    // Where the gaps' hatching starts its pattern, so that it moves with the columns.
    long hatchOrigin = 0;
    int width, height;

    int laneTop(int input) const { return top_ + input * unit_; }
    // The rows a lane's level lines keep to: its high line's first row, its low line's last.
    int highRow(int input) const { return laneTop(input) + margin_; }
    int lowRow(int input) const { return laneTop(input) + unit_ - margin_ - 1; }
    QRect valueLane() const {
        return {left, top_ + 8 * unit_ + margin_, width - left, 2 * unit_ - 2 * margin_};
    }
    int valueRow(std::uint8_t value) const;
    int columns() const { return width - left; }
    // The lane at device row y: 0-7 an input, 8 the value, -1 none.
    int laneAt(int y) const;

private:
    int top_, unit_, margin_;
};

struct LaneColors {
    static constexpr QRgb kBackground = 0xFFFFFFFF;
    static constexpr QRgb kStripe = 0xFFF1F3F6;  // every other lane, to follow a lane by eye
    static constexpr QRgb kLine = 0xFF000000;
    static constexpr QRgb kBusy = 0xFF6A7FA0;
    static constexpr QRgb kGap = 0xFFD07000;
    static constexpr QRgb kValue = 0xFF1A4FA0;
    static constexpr QRgb kNoData = 0xFFD9D9D9;
    static constexpr QRgb kUncertain = 0xFFB8008A;  // on the axis: a late tick's samples
};

// Draws `columns` into `picture`: one per device column from geometry.left on, and one more on
// either side, outside what is drawn, for the neighbours of its first and last; the inputs in
// `inverted` swapped high for low. The lanes' names and the axis are drawn over it elsewhere.
void drawLanes(QImage& picture, const LaneGeometry& geometry,
               std::span<const ColumnSummary> columns, std::uint8_t inverted);

// Columns (counted as drawLanes counts them) without samples across a stretch of time: "bez
// dat", from the top to the axis.
void drawNoData(QImage& picture, const LaneGeometry& geometry, const std::vector<bool>& noData);

// The lanes' background (every other lane striped) in device columns [from, to).
void fillBackground(QImage& picture, const LaneGeometry& geometry, int from, int to);

// A column as the lanes show it, the inputs in `inverted` swapped high for low.
ColumnSummary invertedColumn(ColumnSummary column, std::uint8_t inverted);

}  // namespace inputs_view
