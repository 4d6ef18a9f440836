// SPDX-License-Identifier: GPL-3.0-or-later
#include "choice_combo_accessible.h"

#include <QAbstractItemView>

#include "named_combo_accessible.h"

namespace accessibility {

namespace {

// Its list a child, and its current entry a read-only text, which is where Orca takes a combo
// box's value from when it cannot ask the list what is selected.
class ChoiceComboAccessible final : public NamedComboAccessible, public QAccessibleTextInterface {
public:
    explicit ChoiceComboAccessible(QComboBox* combo) : NamedComboAccessible(combo) {}

    // The result is a bare void pointer, so the cast to the text base must be made here. That base
    // lies at another address in the object than the first one, and a plain `this` would be read
    // as the wrong type.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return NamedComboAccessible::interface_cast(type);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    // Compares the widgets behind the interfaces and must mirror child(): 0 for the list, -1 for
    // null or anything else.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == combo()->view() ? 0 : -1;
    }
    using NamedComboAccessible::text;
    QAccessible::State state() const override {
        QAccessible::State s = NamedComboAccessible::state();
        s.readOnly = true;
        return s;
    }

    // The text: the current entry, which cannot be selected or edited.
    QString text(int startOffset, int endOffset) const override {
        // Qt gives two offsets where mid() takes a length. For the entry "Hodnota", offsets 2 and
        // 5 become mid(2, 3), which is "dno"; an end past the entry is cut at its last character.
        return combo()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(combo()->currentText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    // -1 says that no character lies at the point. It goes with the empty rectangle above: this
    // text offers no geometry.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        // No attributes, over a range that spans the entry, so a reader going from run to run is
        // done after one.
        return {};
    }
};

}  // namespace

QAccessibleInterface* choiceComboAccessible(QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    // An editable box would be wrongly reported as read-only here, and one without an accessible
    // name would be announced with an empty one.
    if (combo == nullptr || combo->isEditable() || combo->accessibleName().isEmpty())
        return nullptr;
    // Nothing here deletes the interface: Qt's accessibility cache takes over what a factory
    // returns.
    return new ChoiceComboAccessible(combo);
}

}  // namespace accessibility
