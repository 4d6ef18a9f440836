// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_place.h"

#include <algorithm>
#include <array>
#include <optional>

#include "screen_fit.h"

namespace inputs_view {

namespace {

enum class Side { Right, Left, Below, Above };
constexpr std::array kSides{Side::Right, Side::Left, Side::Below, Side::Above};

bool across(Side side) { return side == Side::Right || side == Side::Left; }

// The room, in pixels of the whole window, between `form` and the screen's edge on `side`.
int roomOn(Side side, QRect form, QRect available) {
    switch (side) {
        case Side::Right: return available.right() - form.right();
        case Side::Left: return form.left() - available.left();
        case Side::Below: return available.bottom() - form.bottom();
        case Side::Above: return form.top() - available.top();
    }
    return 0;
}

// The whole window of `whole` size on `side` of `edge`: just outside it, or just inside it.
QRect wholeAt(Side side, QRect edge, bool outside, QSize whole, QRect form) {
    QPoint at = form.topLeft();
    switch (side) {
        case Side::Right:
            at.setX(outside ? edge.right() + 1 : edge.right() + 1 - whole.width());
            break;
        case Side::Left: at.setX(outside ? edge.left() - whole.width() : edge.left()); break;
        case Side::Below:
            at.setY(outside ? edge.bottom() + 1 : edge.bottom() + 1 - whole.height());
            break;
        case Side::Above: at.setY(outside ? edge.top() - whole.height() : edge.top()); break;
    }
    return {at, whole};
}

int area(QSize size) { return size.width() * size.height(); }

}  // namespace

QRect placedBeside(QRect form, QSize size, QSize least, QMargins frame, QRect available) {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize fits = size.boundedTo(available.size() - frameSize).expandedTo(least) + frameSize;
    const QSize fewest = least + frameSize;
    // The whole window on `side`, `length` pixels along the way to it, the rest as fits.
    const auto wholeOn = [&](Side side, int length) {
        return across(side) ? QSize(length, fits.height()) : QSize(fits.width(), length);
    };
    const auto along = [](Side side, QSize whole) {
        return across(side) ? whole.width() : whole.height();
    };
    const auto placed = [&](QRect whole) {
        return on_screen::keptOnScreen(whole.marginsRemoved(frame), frame, available);
    };
    std::optional<QRect> best;
    for (const Side side : kSides) {
        const int length = std::min(along(side, fits), roomOn(side, form, available));
        if (length < along(side, fewest)) continue;
        const QRect client = placed(wholeAt(side, form, true, wholeOn(side, length), form));
        if (!best || area(client.size()) > area(best->size())) best = client;
    }
    if (best) return *best;
    // No side has the room: the least window against the screen's edge where it covers least.
    std::optional<QRect> leastCovering;
    int covered = 0;
    for (const Side side : kSides) {
        const QSize whole = wholeOn(side, along(side, fewest));
        const QRect client = placed(wholeAt(side, available, false, whole, form));
        const int over = area(client.marginsAdded(frame).intersected(form).size());
        if (!leastCovering || over < covered) {
            covered = over;
            leastCovering = client;
        }
    }
    return *leastCovering;
}

}  // namespace inputs_view
