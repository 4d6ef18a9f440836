/*
 * Presents a ReceivedTextView to accessibility tools as a text that can be read, selected and
 * scrolled to, but not edited. Once the factory is installed, Qt calls it with an object and gets
 * an interface for a view of this type. The interface keeps no text, cursor or selection of its
 * own: it asks the view each time and passes changes to it. Qt's int offsets are turned into the
 * view's unsigned ones on the way.
 */
#include "received_text_accessible.h"

#include <QAccessibleWidget>

#include "received_text_view.h"
#include "shown_text.h"

namespace window {

namespace {

class ReceivedTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReceivedTextAccessible(ReceivedTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // Qt finds the text methods only through this call. The cast comes before the pointer turns
    // into void*, because with two base classes the text part has its own address.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The role is EditableText, so readOnly has to say that typing isn't possible.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        // The value is the whole text, taken from the overload with offsets below.
        if (t == QAccessible::Value) return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface, in byte offsets.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is one selection at most, so any other index gets the empty range 0 to 0.
        if (index == 0 && view()->hasSelection()) {
            *start = static_cast<int>(view()->selectionStart());
            *end = static_cast<int>(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    // Replaces the selection there is, as the view holds just one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        // Selecting from the cursor to itself leaves nothing selected and the cursor in place.
        view()->select(view()->cursorOffset(), view()->cursorOffset());
    }
    void setSelection(int, int start, int end) override {
        // A negative offset would turn into a huge unsigned one, so it counts as 0, here and in
        // the methods below.
        view()->select(static_cast<std::size_t>(std::max(start, 0)),
                       static_cast<std::size_t>(std::max(end, 0)));
    }
    int cursorPosition() const override { return static_cast<int>(view()->cursorOffset()); }
    void setCursorPosition(int position) override {
        const auto at = static_cast<std::size_t>(std::max(position, 0));
        view()->select(at, at);
    }
    QString text(int start, int end) const override {
        return shownText(view()->lines(), static_cast<std::size_t>(std::max(start, 0)),
                         static_cast<std::size_t>(std::max(end, 0)), LineBreaks::ByteForByte);
    }
    int characterCount() const override { return static_cast<int>(view()->bytes().size()); }
    QRect characterRect(int offset) const override {
        return view()->characterRect(static_cast<std::size_t>(std::max(offset, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The point comes in screen coordinates, the view wants those of its viewport.
        return static_cast<int>(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override {
        view()->ensureVisible(static_cast<std::size_t>(std::max(start, 0)));
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        // No formatting is reported, and the range is empty.
        return {};
    }

private:
    // The cast holds because the constructor takes nothing but a ReceivedTextView.
    ReceivedTextView* view() const { return static_cast<ReceivedTextView*>(widget()); }
};

// Null for other objects leaves them to the other factories.
QAccessibleInterface* receivedTextFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ReceivedTextView*>(object))
        return new ReceivedTextAccessible(view);
    return nullptr;
}

}  // namespace

void installReceivedTextAccessibility() {
    // A static is initialised once, so later calls don't add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(receivedTextFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace window
