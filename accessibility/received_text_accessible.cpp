// SPDX-License-Identifier: GPL-3.0-or-later
#include "received_text_accessible.h"

#include <QAccessibleWidget>

#include "accessible_text.h"
#include "received_text_view.h"

namespace accessibility {

using text_view::accessibleText;
using text_view::clampedOffset;
using text_view::ReceivedTextView;
using text_view::TextUnit;
using text_view::unitAfter;
using text_view::unitAt;
using text_view::unitBefore;

namespace {

// Presents the view's text through Qt's text interface and keeps no copy or state of its own: each
// query reads the view or its lines. Offsets from Qt pass through offset() on the way in and
// clampedOffset() on the way out, since Qt counts in int and the view in std::size_t. The three
// queries for a unit of text find a start and an end, then leave it to answer() to fetch the text
// and report its range. Rows come from the view, which lays them out; other units come from the
// lines alone.
class ReceivedTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReceivedTextAccessible(ReceivedTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        // Takes the overload with two offsets, so the value ends where characterCount() does.
        if (t == QAccessible::Value) return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: byte offsets, clamped where Qt's int can't hold them.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is one selection at most, so an index other than 0 leaves the range at 0, 0.
        if (index == 0 && view()->hasSelection()) {
            *start = clampedOffset(view()->selectionStart());
            *end = clampedOffset(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    // With room for one selection only, adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        // An empty range, with both ends at the cursor's present offset, stands for no selection.
        view()->select(view()->cursorOffset(), view()->cursorOffset());
    }
    void setSelection(int, int start, int end) override {
        view()->select(offset(start), offset(end));
    }
    int cursorPosition() const override { return clampedOffset(view()->cursorOffset()); }
    void setCursorPosition(int position) override {
        view()->select(offset(position), offset(position));
    }
    QString text(int start, int end) const override {
        return accessibleText(view()->lines(), offset(start), offset(end));
    }
    int characterCount() const override { return clampedOffset(view()->lines().size()); }
    QRect characterRect(int at) const override { return view()->characterRect(offset(at)); }
    int offsetAtPoint(const QPoint& point) const override {
        // Qt gives the point in screen coordinates; it is mapped to the viewport, where the text
        // is drawn, and not to the whole widget.
        return clampedOffset(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { view()->ensureVisible(offset(start)); }
    // One run of uniform attributes: the whole text is in one font and colour.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QString textAtOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        // A line is a row around the offset as the view shows it, so this boundary can't be
        // answered from the lines alone.
        if (boundary == QAccessible::LineBoundary)
            return answer(view()->rowAround(offset(at)), start, end);
        return answer(unitAt(view()->lines(), offset(at), boundary), start, end);
    }
    QString textBeforeOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (boundary == QAccessible::LineBoundary) {
            const TextUnit row = view()->rowAround(offset(at));
            // A row that starts at 0 has none before it, and 0 - 1 would wrap to the largest
            // std::size_t. Otherwise the offset just before the row finds its neighbour: for a row
            // starting at 10, rowAround(9).
            return answer(row.start == 0 ? TextUnit{} : view()->rowAround(row.start - 1), start,
                          end);
        }
        return answer(unitBefore(view()->lines(), offset(at), boundary), start, end);
    }
    QString textAfterOffset(int at, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (boundary == QAccessible::LineBoundary) {
            // The next row is looked for one character past this row's end, not at the end itself.
            const std::size_t size = view()->lines().size(),
                              after =
                                  view()->lines().nextCharacter(view()->rowAround(offset(at)).end);
            // After the last row the answer is an empty unit at the end of the text, so
            // rowAround() is not asked for an offset outside it.
            return answer(after >= size ? TextUnit{size, size} : view()->rowAround(after), start,
                          end);
        }
        return answer(unitAfter(view()->lines(), offset(at), boundary), start, end);
    }

private:
    // The cast holds because the constructor takes nothing but a ReceivedTextView.
    ReceivedTextView* view() const { return static_cast<ReceivedTextView*>(widget()); }
    // Negative offsets become 0. Cast directly, -1 would turn into the largest std::size_t.
    static std::size_t offset(int at) { return static_cast<std::size_t>(std::max(at, 0)); }
    QString answer(TextUnit unit, int* start, int* end) const {
        // The reported end is counted from the text that was fetched, not taken from unit.end, so
        // the range always fits the string's length: a unit from 40 with 12 characters found gives
        // 40 and 52.
        const QString found = accessibleText(view()->lines(), unit.start, unit.end);
        *start = clampedOffset(unit.start);
        *end = clampedOffset(unit.start + static_cast<std::size_t>(found.size()));
        return found;
    }
};

}  // namespace

QAccessibleInterface* receivedTextAccessible(QObject* object) {
    auto* view = qobject_cast<ReceivedTextView*>(object);
    return view != nullptr ? new ReceivedTextAccessible(view) : nullptr;
}

}  // namespace accessibility
