// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does with Text4: select with mouse and keyboard, copy, scroll.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>

#include "accessible_text.h"
#include "received_text_view.h"
#include "word_moves.h"

namespace text_view {

void ReceivedTextView::select(TextSelection selection) {
    const std::size_t oldStart = selectionStart(), oldEnd = selectionEnd(),
                      oldCursor = cursorOffset();
    selection_ = selection;
    markForRepaint(viewport()->rect());
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) emit selectionChanged();
    // Screen readers say what the caret and the selection do: by keys, mouse or themselves.
    // The caret's move goes first, as from Qt's own text boxes: Orca, told of a selection's end
    // before the move, reads the line the caret left rather than the one it came to.
    if (!QAccessible::isActive()) return;
    if (cursorOffset() != oldCursor) {
        QAccessibleTextCursorEvent moved(this, clampedOffset(cursorOffset()));
        QAccessible::updateAccessibility(&moved);
    }
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) {
        QAccessibleTextSelectionEvent selected(this, clampedOffset(selectionStart()),
                                               clampedOffset(selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
}

void ReceivedTextView::selectAll() { select(0, lines_.bytes().size()); }

void ReceivedTextView::showPiece(std::size_t piece) {
    select(lines_.start(piece), lines_.end(piece));
    ensureVisible(lines_.start(piece));
    followingEnd_ = false;
}

void ReceivedTextView::copy() {
    if (!hasSelection()) return;
    if (selectionEnd() - selectionStart() <= kMaxCopiedBytes) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    // A copy that size would take the memory of several copies of it, in the program and in
    // whichever program pastes it.
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    auto* box = new QMessageBox(
        QMessageBox::Information, window()->windowTitle(),
        QStringLiteral("Výběr je pro schránku příliš velký (%1 MB, nejvýše %2 MB).\n"
                       "Vyberte menší část textu, nebo celý zápis uložte.")
            .arg((selectionEnd() - selectionStart() + kMegabyte - 1) / kMegabyte)
            .arg(kMaxCopiedBytes / kMegabyte),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void ReceivedTextView::moveCursor(std::size_t offset, bool extend) {
    goalX_.reset();
    pagingY_.reset();
    select(selection_.caretTo(offset, extend, lines_.size()));
    ensureVisible(cursorOffset());
}

qreal ReceivedTextView::goalX() {
    if (!goalX_) goalX_ = caretX(positionOf(cursorOffset()), cursorOffset());
    return *goalX_;
}

void ReceivedTextView::putCursorOnRow(Position at, qreal x, bool extend) {
    select(selection_.caretTo(offsetAtX(at, x), extend, lines_.size()));
    ensureVisible(cursorOffset());
}

void ReceivedTextView::moveCursorARow(int direction, bool extend) {
    const qreal x = goalX();
    pagingY_.reset();
    const std::size_t offset = offsetOnNeighbourRow(cursorOffset(), direction, x);
    select(selection_.caretTo(offset, extend, lines_.size()));
    ensureVisible(cursorOffset());
}

// The offset straight above or below, on the neighbouring row of the wrapped text.
std::size_t ReceivedTextView::offsetOnNeighbourRow(std::size_t offset, int direction,
                                                   qreal x) const {
    const Position at = positionOf(offset);
    const Position target = moved(at, direction);
    if (target == at) return direction < 0 ? 0 : lines_.bytes().size();
    return offsetAtX(target, x);
}

// Qt's text boxes measure from the top row, and at the text's start from the document's top
// margin counted twice (once in the row's place, once in the view's offset).
qreal ReceivedTextView::pagingY(Position caret) const {
    const int down = caret < top_ ? -rowsDown(caret, top_) : rowsDown(top_, caret);
    return down * rowHeight() + (top_ == Position{} ? 2 * kMargin : 0);
}

// As Qt's text boxes page: the view goes down to the first row not wholly shown (or up a
// view's worth), and the caret goes row by row, keeping its x, to the row nearest the place on
// the screen where it was when paging began. When the rest of the text is in view, PageDown
// takes the caret to the last row; at the top, PageUp to the first.
void ReceivedTextView::moveCursorAPage(int direction, bool extend) {
    const qreal x = goalX();
    ensureVisible(cursorOffset());
    Position caret = positionOf(cursorOffset());
    if (!pagingY_) pagingY_ = pagingY(caret);
    qreal y = *pagingY_;
    if (direction > 0) {
        if (rowsDown(top_, lastRow()) < rowsInView())
            y = viewport()->height();
        else
            scrollTo(moved(top_, rowsInView()));
    } else {
        if (top_ == Position{})
            y = 0;
        else
            scrollTo(moved(top_, -rowsInView()));
    }
    for (;;) {
        const Position next = moved(caret, direction);
        if (next == caret) break;
        caret = next;
        if (direction > 0 ? pagingY(caret) >= y : pagingY(caret) <= y) break;
    }
    const std::optional<qreal> keptY = pagingY_;
    putCursorOnRow(caret, x, extend);
    pagingY_ = keptY;
}

// The start or the end of the wrapped row that holds `offset`.
std::size_t ReceivedTextView::rowEdge(std::size_t offset, bool end) const {
    const Position at = positionOf(offset);
    const PieceRows rows = rowsOf(at.line);
    return end ? rows.start + rows.wrapped->endColumn(at.row, rows.text) : rows.rowStart(at.row);
}

void ReceivedTextView::offerAsPrimary() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A selection too large for the clipboard is not offered either, and says nothing.
    if (hasSelection() && clipboard->supportsSelection() &&
        selectionEnd() - selectionStart() <= kMaxCopiedBytes)
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ReceivedTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const std::size_t at = offsetAt(point);
    const bool tripleClick =
        sinceDoubleClick_.isValid() &&
        sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
        (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
    sinceDoubleClick_.invalidate();
    goalX_.reset();
    pagingY_.reset();
    dragPoint_ = point;
    if (tripleClick) {
        dragUnit_ = DragUnit::Line;
        dragOrigin_ = TextSelection::lineAt(lines_, at);
        select(dragOrigin_);
        return;
    }
    dragUnit_ = DragUnit::Character;
    select(selection_.caretTo(at, event->modifiers() & Qt::ShiftModifier, lines_.size()));
}

// As in Qt's text boxes: by words after a double click, keeping the word first selected and
// going to the nearer end of the word under the mouse; by whole lines after a triple click.
void ReceivedTextView::dragTo(QPoint point) {
    const std::size_t at = offsetAt(point);
    switch (dragUnit_) {
        case DragUnit::Character: select(selection_.caretTo(at, true, lines_.size())); return;
        case DragUnit::Word: {
            const TextSelection word = TextSelection::wordAt(lines_, at);
            const Position row = positionOf(word.start());
            if (row != positionOf(word.end()) || word.isEmpty()) return;
            const qreal x = point.x() - kMargin;
            const qreal startX = caretX(row, word.start()), endX = caretX(row, word.end());
            const bool backwards = at < dragOrigin_.end();
            const std::size_t anchor = backwards ? dragOrigin_.end() : dragOrigin_.start();
            const std::size_t caret = x - startX < endX - x ? word.start() : word.end();
            select(TextSelection(anchor, caret, lines_.size()));
            return;
        }
        case DragUnit::Line: {
            const TextSelection line = TextSelection::lineAt(lines_, at);
            if (at < dragOrigin_.caret())
                select(TextSelection(dragOrigin_.end(), line.start(), lines_.size()));
            else
                select(TextSelection(dragOrigin_.start(), line.end(), lines_.size()));
            return;
        }
    }
}

// While the button is held beyond the view's top or bottom, a row at a time, sooner the
// farther out: Qt's text boxes wait 4900 / d² ms at d pixels out, at most 100 ms.
void ReceivedTextView::scrollWhileDragging() {
    const QRect inside = viewport()->rect();
    const int beyond = std::max(inside.top() - dragPoint_.y(), dragPoint_.y() - inside.bottom());
    if (beyond <= 0) {
        dragScroll_.stop();
        return;
    }
    const int distance = std::max(beyond, 7);
    dragScroll_.start(4900 / (distance * distance));
    scrollTo(moved(top_, dragPoint_.y() < inside.top() ? -1 : 1));
    dragTo(dragPoint_);
}

void ReceivedTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    dragPoint_ = event->position().toPoint();
    const QRect inside = viewport()->rect();
    if (dragPoint_.y() < inside.top() || dragPoint_.y() > inside.bottom()) {
        if (!dragScroll_.isActive()) dragScroll_.start(100);
    } else {
        dragScroll_.stop();
    }
    dragTo(dragPoint_);
}

void ReceivedTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragScroll_.stop();
    offerAsPrimary();
}

void ReceivedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClickPoint_ = event->position().toPoint();
    sinceDoubleClick_.start();
    dragUnit_ = DragUnit::Word;
    dragOrigin_ = TextSelection::wordAt(lines_, offsetAt(doubleClickPoint_));
    select(dragOrigin_);
}

void ReceivedTextView::keyPressEvent(QKeyEvent* event) {
    const TextSelection before = selection_;
    actOnKey(event);
    if (selection_ != before) offerAsPrimary();
}

void ReceivedTextView::actOnKey(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->key() == Qt::Key_Home && control)  // the caret goes with the view
        moveCursor(0, shift);
    else if (event->key() == Qt::Key_End && control)
        moveCursor(lines_.size(), shift);
    else if (event->key() == Qt::Key_PageUp)
        moveCursorAPage(-1, shift);
    else if (event->key() == Qt::Key_PageDown)
        moveCursorAPage(1, shift);
    else if (event->key() == Qt::Key_Left && control)
        moveCursor(previousWordStart(lines_, cursorOffset()), shift);
    else if (event->key() == Qt::Key_Right && control)
        moveCursor(nextWordStart(lines_, cursorOffset()), shift);
    else if (event->key() == Qt::Key_Left)
        moveCursor(lines_.previousCharacter(cursorOffset()), shift);
    else if (event->key() == Qt::Key_Right)
        moveCursor(lines_.nextCharacter(cursorOffset()), shift);
    else if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && control)
        scrollTo(moved(top_, event->key() == Qt::Key_Up ? -1 : 1));  // the view alone
    else if (event->key() == Qt::Key_Up)  // the caret moves as in a read-only text box
        moveCursorARow(-1, shift);
    else if (event->key() == Qt::Key_Down)
        moveCursorARow(1, shift);
    else if (event->key() == Qt::Key_Home)
        moveCursor(rowEdge(cursorOffset(), false), shift);
    else if (event->key() == Qt::Key_End)
        moveCursor(rowEdge(cursorOffset(), true), shift);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ReceivedTextView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (event->modifiers() & Qt::ControlModifier)
        zoom(notches);
    else
        scrollTo(moved(top_, -notches * QApplication::wheelScrollLines()));
    event->accept();
}

// A point larger or smaller a notch, as Qt's read-only text boxes zoom.
void ReceivedTextView::zoom(int notches) {
    QFont larger = font();
    const qreal size = larger.pointSizeF() + notches;
    if (notches == 0 || size <= 0) return;
    larger.setPointSizeF(size);
    setFont(larger);
}

// Qt's own texts for these two, so they come in Czech from its translation.
void ReceivedTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                         this, &ReceivedTextView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* selectAllAction =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                       &ReceivedTextView::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!lines_.bytes().empty());
    // What the window around adds, after Qt's own.
    if (!actions().isEmpty()) {
        menu.addSeparator();
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

}  // namespace text_view
