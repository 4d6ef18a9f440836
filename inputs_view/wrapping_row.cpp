// SPDX-License-Identifier: GPL-3.0-or-later
#include "wrapping_row.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace inputs_view {

// Lays items out left to right and starts a new row where the next would pass the right edge.
// heightForWidth and setGeometry both run arrange, first only measuring and then placing, so the
// height promised and the rows shown agree. The entries are owned here until takeAt hands one to
// its caller, and the destructor deletes what is left.
WrappingRow::~WrappingRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrappingRow::addGroup(QLayout* group) {
    // addItem doesn't give a nested layout its parent, so that is done here. The group is then one
    // entry and wraps whole.
    addChildLayout(group);
    addItem(group);
}

void WrappingRow::addItem(QLayoutItem* item) {
    // Room gathered by addSpacing goes to this item alone: calls with 6 and 4 give it 10, and the
    // next item starts from 0.
    entries_.append({item, spacingBefore_});
    spacingBefore_ = 0;
    invalidate();
}

QLayoutItem* WrappingRow::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_.at(index).item : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index) {
    // The null for an index past the end is what stops the destructor's loop.
    if (index < 0 || index >= entries_.size()) return nullptr;
    invalidate();
    return entries_.takeAt(index).item;
}

// As a box layout of the same widget spaces its items.
int WrappingRow::styleSpacing(Qt::Orientation orientation) const {
    if (spacing() >= 0) return spacing();
    const QWidget* parent = parentWidget();
    const QStyle* style = parent ? parent->style() : nullptr;
    if (!style) return 0;
    const int metric =
        style->pixelMetric(orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                         : QStyle::PM_LayoutVerticalSpacing,
                           nullptr, parent);
    // A negative metric means the style has no single spacing and decides by control type, so it
    // is asked about two push buttons.
    return metric >= 0 ? metric
                       : style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                              orientation, nullptr, parent);
}

int WrappingRow::arrange(const QRect& rect, bool place) const {
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int across = styleSpacing(Qt::Horizontal), down = styleSpacing(Qt::Vertical);
    int x = inner.left(), y = inner.top(), rowHeight = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        // The minimum size is applied last and wins, so an item that can't shrink may stick out
        // past the right edge.
        const QSize size = entry.item->sizeHint()
                               .boundedTo(QSize(inner.width(), QWIDGETSIZE_MAX))
                               .expandedTo(entry.item->minimumSize());
        const int spaced = x + across + entry.spacingBefore;
        // right() is the last pixel inside, hence the -1: with pixels 0 to 99 and spaced at 66, a
        // width of 34 ends at 99 and stays, while 35 wraps. The first item of a row never wraps,
        // however wide.
        if (x > inner.left() && spaced + size.width() - 1 > inner.right()) {
            x = inner.left();
            y += rowHeight + down;
            rowHeight = 0;
        } else if (x > inner.left()) {
            x = spaced;
        }
        if (place) entry.item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    // Measured from rect's top, so the top margin is already in y and only the bottom one is
    // added.
    return y + rowHeight - rect.top() + contentsMargins().bottom();
}

int WrappingRow::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The size with everything in a single row, spaced as arrange does it.
QSize WrappingRow::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int across = styleSpacing(Qt::Horizontal);
    int width = 0, height = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        if (width > 0) width += across + entry.spacingBefore;
        width += entry.item->sizeHint().width();
        height = std::max(height, entry.item->sizeHint().height());
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize WrappingRow::minimumSize() const {
    const QMargins margins = contentsMargins();
    QSize least;
    for (const Entry& entry : entries_)
        if (!entry.item->isEmpty()) least = least.expandedTo(entry.item->minimumSize());
    return least.grownBy(margins);
}

void WrappingRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

}  // namespace inputs_view
