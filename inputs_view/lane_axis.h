// SPDX-License-Identifier: GPL-3.0-or-later
// The axis under the lanes: its ticks at steps of at least 100 pixels, and their labels, each
// wholly within the columns, so that none is cut at the lanes' left or right edge.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace inputs_view {

// A tick on the axis, at logical x, with its label where there is room for it.
struct AxisTick {
    double x;
    QString text;
    std::optional<QRectF> label;
};

// The left edges of labels `widths` wide for ticks at `ticks` (logical x, in order) on an axis
// from `left` to `right`: each centred under its tick, moved inside where it would cross an end;
// none where it would come within `gap` of another, a moved one left out before a centred one.
std::vector<std::optional<double>> labelLefts(std::span<const double> ticks,
                                              std::span<const double> widths, double left,
                                              double right, double gap);

}  // namespace inputs_view
