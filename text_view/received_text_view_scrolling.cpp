// SPDX-License-Identifier: GPL-3.0-or-later
// How Text4 scrolls: the top row, what is moved rather than painted again, and the scroll bar,
// which counts rows.
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "quiet_scroll_bar.h"
#include "received_text_view.h"
#include "scroll_scale.h"

namespace text_view {

void ReceivedTextView::scrollTo(Position top) {
    const Position end = endPosition(), before = top_;
    top_ = std::min(top, end);
    top_.row = std::min(top_.row, rowCount(top_.line) - 1);
    followingEnd_ = top_ >= end;
    const std::optional<long long> moved = rowsBetween(before, top_);
    topRow_ += moved ? *moved
                     : (before < top_ ? 1 : -1) * estimatedRows(std::min(before, top_).line,
                                                                std::max(before, top_).line) -
                           before.row + top_.row;
    // The first row is row 0, and only it.
    topRow_ = top_ == Position{} ? 0 : std::max<long long>(topRow_, 1);
    syncScrollBar(end);
    showMovedFrom(before);
}

std::optional<long long> ReceivedTextView::rowsBetween(Position from, Position to) const {
    if (to < from) {
        const std::optional<long long> up = rowsBetween(to, from);
        return up ? std::optional<long long>(-*up) : std::nullopt;
    }
    if (to.line - from.line > kCountedPieces) return std::nullopt;
    long long rows = to.row - from.row;
    for (std::size_t line = from.line; line < to.line; ++line) rows += rowCount(line);
    return rows;
}

// A piece takes a row at least, and its bytes as many rows as a digit's width gives (what a
// PICAXE sends is digits).
long long ReceivedTextView::estimatedRows(std::size_t from, std::size_t to) const {
    const std::size_t bytes =
        (to < lines_.pieceCount() ? lines_.start(to) : lines_.size()) - lines_.start(from);
    const qreal perRow = std::max(1.0, textWidth() / std::max(1.0, renderer_.xOf("0", 1)));
    return std::max(static_cast<long long>(to - from), static_cast<long long>(bytes / perRow));
}

long long ReceivedTextView::rowsFromTop() const {
    const Position last = lastRow();
    if (const std::optional<long long> rows = rowsBetween(top_, last)) return *rows + 1;
    return estimatedRows(top_.line, lines_.pieceCount()) - top_.row;
}

// A value near the top's is reached row by row, as a click in the track or a short drag asks;
// one farther off is a jump to the piece that far through the text.
void ReceivedTextView::scrollToValue(int value) {
    auto* bar = verticalScrollBar();
    const long long lastTop = topRow_ + std::max<long long>(0, rowsFromTop() - rowsInView());
    const auto row = static_cast<long long>(lineOfScrollValue(value, lastTop));
    if (value <= bar->minimum()) {
        scrollTo({});
    } else if (value >= bar->maximum()) {
        scrollTo(kEnd);
    } else if (std::abs(row - topRow_) <= 4 * rowsInView()) {
        scrollTo(moved(top_, row - topRow_));
    } else {
        const auto piece = static_cast<std::size_t>(static_cast<long double>(row) /
                                                    static_cast<long double>(lastTop) *
                                                    static_cast<long double>(lines_.pieceCount()));
        const Position before = top_;
        top_ = {std::min(piece, lines_.pieceCount() - 1), 0};
        topRow_ = row;
        scrollTo(top_);
        showMovedFrom(before);
    }
}

// Moves what is painted by the rows the top moved, when fewer than a view's worth: only the
// rows that come into view are painted, rather than all of them at every tick.
void ReceivedTextView::showMovedFrom(Position before) {
    if (top_ == before) return;
    const int rows = before < top_ ? rowsDown(before, top_) : -rowsDown(top_, before);
    if (std::abs(rows) >= rowsInView()) {
        markForRepaint(viewport()->rect());
        return;
    }
    viewport()->scroll(0, -rows * rowHeight());
    // The margins, which the move filled with the neighbouring rows' edges.
    markForRepaint(QRect(0, 0, viewport()->width(), kMargin));
    const int bottom = kMargin + rowsInView() * rowHeight();
    markForRepaint(QRect(0, bottom, viewport()->width(), viewport()->height() - bottom));
}

// Rows from `from` down to `to`, counted up to one more than a view holds.
int ReceivedTextView::rowsDown(Position from, Position to) const {
    int rows = 0;
    for (Position p = from; p < to && rows <= rowsInView(); ++rows) {
        const Position next = moved(p, 1);
        if (next == p) break;
        p = next;
    }
    return rows;
}

// Its value is the top row, its page the rows in view.
void ReceivedTextView::syncScrollBar(Position end) {
    const auto lastTop = static_cast<std::size_t>(
        followingEnd_ || top_ >= end
            ? topRow_
            : topRow_ + std::max<long long>(1, rowsFromTop() - rowsInView()));
    auto* bar = static_cast<QuietScrollBar*>(verticalScrollBar());
    const QSignalBlocker quiet(bar);
    bar->setPosition(scrollMaximum(lastTop), rowsInView(),
                     scrollValueOfLine(static_cast<std::size_t>(topRow_), lastTop));
}

void ReceivedTextView::ensureVisible(std::size_t offset) {
    const Position at = positionOf(offset);
    if (at < top_)
        scrollTo(at);
    else if (const Position topShowingIt = moved(at, -(rowsInView() - 1)); top_ < topShowingIt)
        scrollTo(topShowingIt);
}

}  // namespace text_view
