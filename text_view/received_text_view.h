// SPDX-License-Identifier: GPL-3.0-or-later
// Text4: a read-only, word-wrapping view of the received bytes that wraps and draws only the rows
// in sight, so that appending and painting cost the same however much it holds.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "accessible_text.h"
#include "received_lines.h"
#include "row_renderer.h"
#include "text_selection.h"
#include "wrapped_line.h"

class QPainter;

namespace text_view {

class ReceivedTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Shows `lines`, which its owner keeps for as long as the view lives and tells the view
    // of each change.
    explicit ReceivedTextView(const reading::ReceivedLines& lines, QWidget* parent = nullptr);
    ~ReceivedTextView() override;

    // The lines grew from byte `from` on; a view showing the end keeps showing it.
    void appended(std::size_t from);
    // The lines are about to be emptied, and then were.
    void clearing();
    void cleared();
    void repaintNow();

    const reading::ReceivedLines& lines() const { return lines_; }
    std::string_view bytes() const { return lines_.bytes(); }
    QString text() const;  // everything, as shown, with '\n' line breaks
    QString selectedText() const;
    bool hasSelection() const { return !selection_.isEmpty(); }
    void selectAll();
    // Puts the selection on the clipboard; one past kMaxCopiedBytes is refused with a message.
    void copy();
    static constexpr std::size_t kMaxCopiedBytes = std::size_t{256} << 20;
    bool isFollowingEnd() const { return followingEnd_; }
    std::size_t topLine() const { return top_.line; }

    // Selection by byte offsets, for the accessibility interface.
    std::size_t selectionStart() const { return selection_.start(); }
    std::size_t selectionEnd() const { return selection_.end(); }
    std::size_t cursorOffset() const { return selection_.caret(); }
    void select(std::size_t anchor, std::size_t cursor) {
        goalX_.reset();
        pagingY_.reset();
        select(TextSelection(anchor, cursor, lines_.size()));
    }
    void ensureVisible(std::size_t offset);
    // Selects piece `piece` and scrolls to it, which stops the view following the end.
    void showPiece(std::size_t piece);
    std::size_t offsetAt(QPoint point) const;
    QRect characterRect(std::size_t offset) const;
    // The wrapped row holding `offset`, as accessibility tools take a line in Qt's text boxes:
    // a wrapped row up to the blank it was broken at, a line's last row up to its line break.
    TextUnit rowAround(std::size_t offset) const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A row of the wrapped text: line `line`, its `row`-th row.
    struct Position {
        std::size_t line = 0;
        int row = 0;
        auto operator<=>(const Position&) const = default;
    };
    // Beyond every row: scrolling there shows the end.
    static constexpr Position kEnd{SIZE_MAX, INT_MAX};
    static constexpr int kMargin = 4;  // between the frame and the text, as in Qt's text boxes
    static qreal textWidthIn(const QWidget* viewport);

    // The rows of a piece. A piece that goes on with the line of the piece before starts with
    // that piece's last row, so that rows run on across pieces as the line does; that row is
    // then the later piece's, not the earlier's.
    struct PieceRows {
        std::shared_ptr<const WrappedLine> wrapped;  // the bytes from `start` to the piece's end
        std::size_t start = 0;
        std::string_view text;
        int count = 0;  // the piece's own rows: the last one is the next piece's when it goes on
        std::size_t rowStart(int row) const { return start + wrapped->rowStart(row); }
        // Where the caret stands before `offset` on the piece's rows.
        std::size_t columnOf(std::size_t offset) const {
            return std::min(offset, start + text.size()) - start;
        }
        int rowOf(std::size_t offset) const {
            return std::min(wrapped->rowOf(columnOf(offset)), count - 1);
        }
    };
    // Pieces that far back at most are broken into rows to find where a piece's first row
    // starts; beyond, a row is taken to start at a piece.
    static constexpr std::size_t kRunOnPieces = 8;
    PieceRows rowsOf(std::size_t line) const;
    PieceRows findRowsOf(std::size_t line) const;
    PieceRows brokenFrom(std::size_t line, std::size_t start) const;
    // The bytes shown on row `row` of `rows`.
    std::string_view rowText(const PieceRows& rows, int row) const;
    qreal textWidth() const;
    // Where the caret stands before byte `offset` on `row`, the row that holds it.
    qreal caretX(Position row, std::size_t offset) const;
    // The offset where a click `x` pixels into `row` puts the caret.
    std::size_t offsetAtX(Position row, qreal x) const;
    int rowCount(std::size_t line) const;
    int rowHeight() const;
    int rowsInView() const;
    Position lastRow() const;
    Position moved(Position from, long rows) const;
    Position endPosition() const;
    Position positionOf(std::size_t offset) const;
    void scrollTo(Position top);
    void showMovedFrom(Position before);
    int rowsDown(Position from, Position to) const;
    void markForRepaint(const QRect& area);
    void fillInBands(QPainter& painter, const QRect& area) const;
    void syncScrollBar(Position end);
    // The scroll bar counts rows, as Qt's plain text box does. Rows are counted one by one
    // across at most kCountedPieces pieces, and estimated from the bytes beyond that: as many
    // as the renderer keeps broken on either side of the top, so that counting breaks none
    // again at every tick.
    static constexpr std::size_t kCountedPieces = 64;
    // Rows from `from` to `to`, negative upwards, when they are near enough to count.
    std::optional<long long> rowsBetween(Position from, Position to) const;
    // About how many rows pieces `from` to `to` (not included) take.
    long long estimatedRows(std::size_t from, std::size_t to) const;
    // Rows from the top row to the last, itself and the last included.
    long long rowsFromTop() const;
    void scrollToValue(int value);
    void layOutAgain();
    void actOnKey(QKeyEvent* event);
    void moveCursor(std::size_t offset, bool extend);
    // Up and Down: a row, at the x the caret had when these keys began.
    void moveCursorARow(int direction, bool extend);
    // PageUp and PageDown: the view a page, the caret with it to the same place on the screen.
    void moveCursorAPage(int direction, bool extend);
    // Where the caret is on row `at`, `x` pixels in, for Up, Down and the page keys.
    void putCursorOnRow(Position at, qreal x, bool extend);
    qreal goalX();
    // The caret's distance from the view's top, as Qt's text boxes measure it when paging.
    qreal pagingY(Position caret) const;
    std::size_t offsetOnNeighbourRow(std::size_t offset, int direction, qreal x) const;
    // A drag from a press, a double click (by words) or a triple click (by lines) to `point`.
    void dragTo(QPoint point);
    void scrollWhileDragging();
    void zoom(int notches);
    void select(TextSelection selection);
    // The selection becomes the X11 PRIMARY selection, as in Qt's text boxes.
    void offerAsPrimary();
    std::size_t rowEdge(std::size_t offset, bool end) const;

    const reading::ReceivedLines& lines_;
    Position top_;
    long long topRow_ = 0;  // the top row's number, exactly near the view, estimated beyond
    bool followingEnd_ = true;
    TextSelection selection_;
    QRegion waitingRepaint_;          // marked since the last paint
    QElapsedTimer sinceDoubleClick_;  // a press soon after, in the same place, selects the line
    QPoint doubleClickPoint_;
    // What a drag extends: the unit a press, double or triple click selected first.
    enum class DragUnit { Character, Word, Line } dragUnit_ = DragUnit::Character;
    TextSelection dragOrigin_;
    QPoint dragPoint_;            // where the mouse was last, while a drag goes on
    QTimer dragScroll_;           // scrolls while the mouse is held beyond the view's top or bottom
    std::optional<qreal> goalX_;  // the x that Up, Down and the page keys keep
    std::optional<qreal> pagingY_;  // the caret's place on the screen, kept while paging

    RowRenderer renderer_;  // in the widget's font, at the viewport's width
    // The piece asked for last, with the text's size then: moving row by row asks for the same
    // piece again and again. Forgotten when the renderer is reset.
    struct LastRows {
        std::size_t line = SIZE_MAX, textSize = 0;
        PieceRows rows;
    };
    mutable LastRows lastRows_;
};

}  // namespace text_view
