// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_combo_accessible.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include "named_combo_accessible.h"
#include "setting_combo_box.h"

namespace accessibility {

using form::SettingComboBox;

namespace {

// The list and the text are its children.
class SettingComboAccessible final : public NamedComboAccessible {
public:
    explicit SettingComboAccessible(SettingComboBox* combo) : NamedComboAccessible(combo) {}

    int childCount() const override { return 2; }
    // The list is 0 and the text 1. indexOfChild() must keep the same numbers, and focusChild()
    // relies on them too.
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->object() == combo()->view()) return 0;
        if (child->object() == combo()->lineEdit()) return 1;
        return -1;
    }
    // While the list is open the focus is reported on it, otherwise on the text being edited. A
    // reader asking the box for its focus is thus led to the part in use.
    QAccessibleInterface* focusChild() const override {
        return combo()->view()->isVisible() ? child(0) : child(1);
    }
    QAccessible::State state() const override {
        QAccessible::State s = NamedComboAccessible::state();
        // Read from the box at each query, so a change of its editability shows without a new
        // interface.
        s.editable = combo()->isEditable();
        return s;
    }
};

}  // namespace

QAccessibleInterface* settingComboAccessible(QObject* object) {
    auto* combo = qobject_cast<SettingComboBox*>(object);
    // A null object or another type of widget fails the cast and gives null, which lets the
    // factory try its next maker.
    return combo != nullptr ? new SettingComboAccessible(combo) : nullptr;
}

}  // namespace accessibility
