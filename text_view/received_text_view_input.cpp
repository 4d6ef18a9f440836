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
#include "shown_text.h"

namespace window {

namespace {

bool isWordByte(char byte) {
    const QChar shown = shownCharacter(static_cast<unsigned char>(byte));
    return shown.isLetterOrNumber() || shown == u'_';
}

}  // namespace

void ReceivedTextView::select(std::size_t anchor, std::size_t cursor) {
    const std::size_t size = lines_.size();
    const std::size_t oldStart = selectionStart(), oldEnd = selectionEnd(), oldCursor = cursor_;
    anchor_ = std::min(anchor, size);
    cursor_ = std::min(cursor, size);
    markForRepaint(viewport()->rect());
    // Screen readers say what the caret and the selection do: by keys, mouse or themselves.
    // The selection's change goes first: a screen reader that takes a caret move while it still
    // knows of a selection says what was unselected instead of the line the caret came to.
    if (!QAccessible::isActive()) return;
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) {
        QAccessibleTextSelectionEvent selected(this, clampedOffset(selectionStart()),
                                               clampedOffset(selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
    if (cursor_ != oldCursor) {
        QAccessibleTextCursorEvent moved(this, clampedOffset(cursor_));
        QAccessible::updateAccessibility(&moved);
    }
}

void ReceivedTextView::selectAll() { select(0, lines_.bytes().size()); }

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
    select(extend ? anchor_ : offset, offset);
    ensureVisible(cursor_);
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

void ReceivedTextView::selectWordAt(std::size_t offset) {
    const std::string_view bytes = lines_.bytes();
    std::size_t from = std::min(offset, bytes.size()), to = from;
    while (from > 0 && isWordByte(bytes[from - 1])) --from;
    while (to < bytes.size() && isWordByte(bytes[to])) ++to;
    if (from == to && to < bytes.size() && !lines_.isLineBreakAt(to)) ++to;  // a lone sign or blank
    select(from, to);
}

// The line with its line break, as a triple click selects it in Qt's text boxes; a line longer
// than the model's pieces is selected a piece at a time, as screen readers get its paragraphs.
void ReceivedTextView::selectLineAt(std::size_t offset) {
    const TextUnit line = unitAt(lines_, offset, QAccessible::ParagraphBoundary);
    select(line.start, line.end);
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
        selectLineAt(at);
        return;
    }
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
}

void ReceivedTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        scrollTo(moved(top_, -1));
    else if (point.y() > viewport()->height())
        scrollTo(moved(top_, 1));
    select(anchor_, offsetAt(point));
}

void ReceivedTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) offerAsPrimary();
}

void ReceivedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClickPoint_ = event->position().toPoint();
    sinceDoubleClick_.start();
    selectWordAt(offsetAt(doubleClickPoint_));
}

void ReceivedTextView::keyPressEvent(QKeyEvent* event) {
    const std::size_t anchorBefore = anchor_, cursorBefore = cursor_;
    actOnKey(event);
    if (anchor_ != anchorBefore || cursor_ != cursorBefore) offerAsPrimary();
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
        moveCursor(lines_.previousCharacter(cursor_), shift);
    else if (event->key() == Qt::Key_Right)
        moveCursor(lines_.nextCharacter(cursor_), shift);
    else if (event->key() == Qt::Key_Up)  // the caret moves as in a read-only text box
        moveCursor(offsetOnNeighbourRow(cursor_, -1), shift);
    else if (event->key() == Qt::Key_Down)
        moveCursor(offsetOnNeighbourRow(cursor_, 1), shift);
    else if (event->key() == Qt::Key_Home)
        moveCursor(rowEdge(cursor_, false), shift);
    else if (event->key() == Qt::Key_End)
        moveCursor(rowEdge(cursor_, true), shift);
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
    menu.exec(event->globalPos());
}

}  // namespace window
