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

namespace text_view {

void ReceivedTextView::select(TextSelection selection) {
    const std::size_t oldStart = selectionStart(), oldEnd = selectionEnd(),
                      oldCursor = cursorOffset();
    selection_ = selection;
    markForRepaint(viewport()->rect());
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) emit selectionChanged();
    // Screen readers say what the caret and the selection do: by keys, mouse or themselves.
    // The selection's change goes first: a screen reader that takes a caret move while it still
    // knows of a selection says what was unselected instead of the line the caret came to.
    if (!QAccessible::isActive()) return;
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) {
        QAccessibleTextSelectionEvent selected(this, clampedOffset(selectionStart()),
                                               clampedOffset(selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
    if (cursorOffset() != oldCursor) {
        QAccessibleTextCursorEvent moved(this, clampedOffset(cursorOffset()));
        QAccessible::updateAccessibility(&moved);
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
    select(selection_.caretTo(offset, extend, lines_.size()));
    ensureVisible(cursorOffset());
}

// The offset straight above or below, on the neighbouring row of the wrapped text.
std::size_t ReceivedTextView::offsetOnNeighbourRow(std::size_t offset, int direction) const {
    const Position at = positionOf(offset);
    const Position target = moved(at, direction);
    if (target == at) return direction < 0 ? 0 : lines_.bytes().size();
    return offsetAtX(target, caretX(at, offset));
}

// The start or the end of the wrapped row that holds `offset`.
std::size_t ReceivedTextView::rowEdge(std::size_t offset, bool end) const {
    const Position at = positionOf(offset);
    const auto rows = rowsOf(at.line);
    return lines_.start(at.line) +
           (end ? rows->endColumn(at.row, lines_.text(at.line)) : rows->rowStart(at.row));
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
    if (tripleClick) {
        select(TextSelection::lineAt(lines_, at));
        return;
    }
    select(selection_.caretTo(at, event->modifiers() & Qt::ShiftModifier, lines_.size()));
}

void ReceivedTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        scrollTo(moved(top_, -1));
    else if (point.y() > viewport()->height())
        scrollTo(moved(top_, 1));
    select(selection_.caretTo(offsetAt(point), true, lines_.size()));
}

void ReceivedTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) offerAsPrimary();
}

void ReceivedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClickPoint_ = event->position().toPoint();
    sinceDoubleClick_.start();
    select(TextSelection::wordAt(lines_, offsetAt(doubleClickPoint_)));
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
        scrollTo(moved(top_, -rowsInView()));
    else if (event->key() == Qt::Key_PageDown)
        scrollTo(moved(top_, rowsInView()));
    else if (event->key() == Qt::Key_Left)
        moveCursor(lines_.previousCharacter(cursorOffset()), shift);
    else if (event->key() == Qt::Key_Right)
        moveCursor(lines_.nextCharacter(cursorOffset()), shift);
    else if (event->key() == Qt::Key_Up)  // the caret moves as in a read-only text box
        moveCursor(offsetOnNeighbourRow(cursorOffset(), -1), shift);
    else if (event->key() == Qt::Key_Down)
        moveCursor(offsetOnNeighbourRow(cursorOffset(), 1), shift);
    else if (event->key() == Qt::Key_Home)
        moveCursor(rowEdge(cursorOffset(), false), shift);
    else if (event->key() == Qt::Key_End)
        moveCursor(rowEdge(cursorOffset(), true), shift);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ReceivedTextView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    scrollTo(moved(top_, -notches * QApplication::wheelScrollLines()));
    event->accept();
}

// Qt's own texts for these two, so they come in Czech from its translation.
void ReceivedTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                         this, &ReceivedTextView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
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
