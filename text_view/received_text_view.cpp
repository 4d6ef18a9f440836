// SPDX-License-Identifier: GPL-3.0-or-later
#include "received_text_view.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "accessible_text.h"
#include "quiet_scroll_bar.h"
#include "shown_text.h"

namespace text_view {

qreal ReceivedTextView::textWidthIn(const QWidget* viewport) {
    return std::max(1, viewport->width() - 2 * kMargin);
}

ReceivedTextView::ReceivedTextView(const reading::ReceivedLines& lines, QWidget* parent)
    : QAbstractScrollArea(parent),
      lines_(lines),
      renderer_(font(), viewport(), textWidthIn(viewport())) {
    setVerticalScrollBar(new QuietScrollBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Opaque, so that a tick's repaint and the moving scroll bar paint nothing behind them.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReceivedTextView::scrollToValue);
    connect(&dragScroll_, &QTimer::timeout, this, &ReceivedTextView::scrollWhileDragging);
    syncScrollBar(endPosition());
}

ReceivedTextView::~ReceivedTextView() = default;

void ReceivedTextView::appended(std::size_t at) {
    // A piece that the new bytes go on from gives its last row to the next piece.
    if (top_.line + 1 < lines_.pieceCount() && top_.row >= rowCount(top_.line))
        top_ = {top_.line + 1, 0};
    // The bytes went on from the row that held the old end, or from the row before it, which a
    // word carried over to a new row leaves shorter: the rows before those stay as they are.
    const Position grown = moved(positionOf(at), -1);
    if (followingEnd_)
        scrollTo(kEnd);
    else
        syncScrollBar(endPosition());
    // What an append changes in view: from the grown row down.
    const int y = kMargin + rowHeight() * rowsDown(top_, grown);
    if (y < viewport()->height())
        markForRepaint(QRect(0, y, viewport()->width(), viewport()->height() - y));
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, clampedOffset(at),
                                            accessibleText(lines_, at, lines_.size()));
        QAccessible::updateAccessibility(&inserted);
    }
}

// Accessibility tools are told what goes while it is still there.
void ReceivedTextView::clearing() {
    if (QAccessible::isActive() && lines_.size() > 0) {
        QAccessibleTextRemoveEvent removed(this, 0, accessibleText(lines_, 0, lines_.size()));
        QAccessible::updateAccessibility(&removed);
    }
}

void ReceivedTextView::cleared() {
    renderer_.forgetLines();
    lastRows_ = {};
    selection_ = {};
    top_ = {};
    topRow_ = 0;
    followingEnd_ = true;
    syncScrollBar(endPosition());
    markForRepaint(viewport()->rect());
}

// Paints now what is waiting to be painted (all that waits, in the whole window).
void ReceivedTextView::repaintNow() {
    if (!waitingRepaint_.isEmpty()) viewport()->repaint(waitingRepaint_);
}

void ReceivedTextView::markForRepaint(const QRect& area) {
    waitingRepaint_ += area;
    viewport()->update(area);
}

QString ReceivedTextView::text() const {
    return shownText(lines_, 0, lines_.size(), LineBreaks::Newline);
}

QString ReceivedTextView::selectedText() const {
    return shownText(lines_, selectionStart(), selectionEnd(), LineBreaks::Newline);
}

ReceivedTextView::PieceRows ReceivedTextView::brokenFrom(std::size_t line,
                                                         std::size_t start) const {
    const std::size_t end = lines_.end(line);
    PieceRows rows;
    rows.start = start;
    rows.text = lines_.bytes().substr(start, end - start);
    rows.wrapped = renderer_.rowsOf(line, start, rows.text, top_.line);
    const bool goesOn = line + 1 < lines_.pieceCount() && lines_.start(line + 1) == end;
    rows.count = rows.wrapped->rowCount() - (goesOn && rows.wrapped->rowCount() > 1 ? 1 : 0);
    return rows;
}

ReceivedTextView::PieceRows ReceivedTextView::rowsOf(std::size_t line) const {
    if (lastRows_.line != line || lastRows_.textSize != lines_.size())
        lastRows_ = {line, lines_.size(), findRowsOf(line)};
    return lastRows_.rows;
}

ReceivedTextView::PieceRows ReceivedTextView::findRowsOf(std::size_t line) const {
    // Back to a piece whose rows' start is known: one that starts a line, one broken before,
    // or the farthest looked back at, whose first row is taken to start with it.
    std::size_t first = line;
    while (first > 0 && first + kRunOnPieces > line && !renderer_.startOf(first) &&
           !lines_.lineBreakEndsAt(lines_.start(first)))
        --first;
    std::size_t start = renderer_.startOf(first).value_or(lines_.start(first));
    for (std::size_t piece = first;; ++piece) {
        const PieceRows rows = brokenFrom(piece, start);
        if (piece == line) return rows;
        // A row longer than a piece (zero-width characters) ends with it.
        start = rows.count < rows.wrapped->rowCount() ? rows.rowStart(rows.count)
                                                      : lines_.start(piece + 1);
    }
}

std::string_view ReceivedTextView::rowText(const PieceRows& rows, int row) const {
    const std::size_t start = rows.wrapped->rowStart(row);
    return rows.text.substr(start, rows.wrapped->rowEnd(row) - start);
}

qreal ReceivedTextView::textWidth() const { return renderer_.width(); }

// Blanks past the width keep the caret at the width, as in Qt's text boxes.
qreal ReceivedTextView::caretX(Position row, std::size_t offset) const {
    const PieceRows rows = rowsOf(row.line);
    const std::size_t column = rows.columnOf(offset) - rows.wrapped->rowStart(row.row);
    return std::min(renderer_.xOf(rowText(rows, row.row), column), textWidth());
}

std::size_t ReceivedTextView::offsetAtX(Position row, qreal x) const {
    const PieceRows rows = rowsOf(row.line);
    const std::size_t column = renderer_.columnAt(rowText(rows, row.row), x);
    return rows.start + std::min(rows.wrapped->rowStart(row.row) + column,
                                 rows.wrapped->lastCaretColumn(row.row));
}

void ReceivedTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        renderer_.reset(font(), viewport(), textWidthIn(viewport()));
        lastRows_ = {};
    }
    QAbstractScrollArea::changeEvent(event);
}

// On another screen the pixel ratio may differ, which the glyph table and the rows are made for.
// Qt 6.4 tells a widget of the move by this event, just before it repaints the window; a font
// change comes with it only when the logical DPI differs too.
bool ReceivedTextView::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) layOutAgain();
    return QAbstractScrollArea::event(event);
}

// The rows again for the viewport as it is now; a view that showed the end still shows it.
void ReceivedTextView::layOutAgain() {
    renderer_.reset(font(), viewport(), textWidthIn(viewport()));
    lastRows_ = {};
    // The rows above the top may be more or fewer now.
    const Position top = followingEnd_ ? kEnd : top_;
    top_ = {};
    topRow_ = 0;
    scrollTo(top);
}

int ReceivedTextView::rowCount(std::size_t line) const { return rowsOf(line).count; }

int ReceivedTextView::rowHeight() const { return renderer_.rowHeight(); }

int ReceivedTextView::rowsInView() const {
    return std::max(1, (viewport()->height() - kMargin) / rowHeight());
}

ReceivedTextView::Position ReceivedTextView::lastRow() const {
    const std::size_t last = lines_.pieceCount() - 1;
    return {last, rowCount(last) - 1};
}

ReceivedTextView::Position ReceivedTextView::moved(Position from, long rows) const {
    Position p = from;
    for (; rows > 0; --rows) {
        if (p.row + 1 < rowCount(p.line))
            ++p.row;
        else if (p.line + 1 < lines_.pieceCount())
            p = {p.line + 1, 0};
        else
            break;
    }
    for (; rows < 0; ++rows) {
        if (p.row > 0)
            --p.row;
        else if (p.line > 0)
            p = {p.line - 1, rowCount(p.line - 1) - 1};
        else
            break;
    }
    return p;
}

// The top row that puts the last row at the bottom of the view.
ReceivedTextView::Position ReceivedTextView::endPosition() const {
    return moved(lastRow(), -(rowsInView() - 1));
}

ReceivedTextView::Position ReceivedTextView::positionOf(std::size_t offset) const {
    std::size_t line = lines_.pieceAt(offset);
    PieceRows rows = rowsOf(line);
    // The piece's last row, where the next piece goes on with it, is that piece's.
    while (rows.count < rows.wrapped->rowCount() && offset >= rows.rowStart(rows.count))
        rows = rowsOf(++line);
    return {line, rows.rowOf(offset)};
}

// Qt's raster engine hands a fill taller than about 96 pixel rows to its thread pool, whose
// wake-ups cost far more than filling the view's rows: the background goes on in lower bands.
void ReceivedTextView::fillInBands(QPainter& painter, const QRect& area) const {
    constexpr int kBand = 64;
    for (int y = area.top(); y <= area.bottom(); y += kBand)
        painter.fillRect(
            QRect(area.left(), y, area.width(), std::min(kBand, area.bottom() - y + 1)),
            palette().brush(QPalette::Base));
}

void ReceivedTextView::paintEvent(QPaintEvent* event) {
    waitingRepaint_ = {};
    // Often two strips (the margin and the rows that came in): only they are filled and drawn.
    const QRegion& area = event->region();
    QPainter painter(viewport());
    for (const QRect& part : area) fillInBands(painter, part);
    painter.setPen(palette().color(QPalette::Text));
    const std::size_t selStart = selectionStart(), selEnd = selectionEnd();
    const int width = viewport()->width(), bottom = area.boundingRect().bottom();
    // The caret shows where the keyboard is, as in the platform's text boxes.
    const Position caret = hasFocus() ? positionOf(selection_.caret()) : kEnd;
    int y = kMargin - top_.row * rowHeight();
    for (std::size_t line = top_.line; line < lines_.pieceCount() && y <= bottom; ++line) {
        const PieceRows rows = rowsOf(line);
        const int height = rows.count * rowHeight();
        const QRegion painted = area & QRect(0, y, width, height);
        if (painted.isEmpty()) {
            y += height;
            continue;
        }
        // Rows of a long line outside what is painted are not drawn at all.
        const QRect bounds = painted.boundingRect();
        // The rows above the top one stay out of the margin, as the lines above it do.
        const int firstRow = line == top_.line ? top_.row : 0;
        for (int row = firstRow; row < rows.count; ++row) {
            const int rowY = y + row * rowHeight();
            if (rowY + rowHeight() <= bounds.top() || rowY > bounds.bottom()) continue;
            const std::size_t start = rows.rowStart(row);
            const std::string_view text = rowText(rows, row);
            const std::size_t rowEnd = start + text.size();
            using RowEnd = RowRenderer::RowEnd;
            RowEnd end = RowEnd::Text;
            if (row + 1 < rows.wrapped->rowCount())
                end = RowEnd::Wrapped;
            else if (selStart <= rowEnd && rowEnd < selEnd && lines_.isLineBreakAt(rowEnd))
                end = RowEnd::SelectedLineBreak;
            renderer_.drawRow(painter, QPointF(kMargin, rowY), text,
                              std::clamp(selStart, start, rowEnd) - start,
                              std::clamp(selEnd, start, rowEnd) - start, palette(), end);
        }
        if (line == caret.line && caret.row >= firstRow)
            painter.fillRect(QRectF(kMargin + caretX(caret, selection_.caret()),
                                    y + caret.row * rowHeight(), 1, rowHeight()),
                             palette().brush(QPalette::Text));
        y += height;
    }
}

void ReceivedTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    markForRepaint(viewport()->rect());
}

void ReceivedTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    markForRepaint(viewport()->rect());
}

void ReceivedTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layOutAgain();
}

std::size_t ReceivedTextView::offsetAt(QPoint point) const {
    int y = kMargin - top_.row * rowHeight();
    for (std::size_t line = top_.line; line < lines_.pieceCount(); ++line) {
        const int count = rowCount(line);
        const int height = count * rowHeight();
        if (point.y() < y + height || line + 1 == lines_.pieceCount()) {
            const int row = std::clamp((point.y() - y) / rowHeight(), 0, count - 1);
            return offsetAtX({line, row}, point.x() - kMargin);
        }
        y += height;
    }
    return lines_.bytes().size();
}

// On the screen; empty when the character is out of view.
QRect ReceivedTextView::characterRect(std::size_t offset) const {
    const Position at = positionOf(offset);
    if (at < top_) return {};
    const int down = rowsDown(top_, at);
    if (down >= rowsInView()) return {};
    const int x = static_cast<int>(caretX(at, offset));
    const QRect inView(x + kMargin, kMargin + down * rowHeight(), fontMetrics().averageCharWidth(),
                       rowHeight());
    return QRect(viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

TextUnit ReceivedTextView::rowAround(std::size_t offset) const {
    const Position at = positionOf(std::min(offset, lines_.size()));
    const PieceRows rows = rowsOf(at.line);
    if (at.row + 1 < rows.wrapped->rowCount())  // without the blank it was broken at
        return {rows.rowStart(at.row), rows.start + rows.wrapped->endColumn(at.row, rows.text)};
    return {rows.rowStart(at.row), lines_.end(at.line)};
}

}  // namespace text_view
