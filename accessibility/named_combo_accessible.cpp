// SPDX-License-Identifier: GPL-3.0-or-later
#include "named_combo_accessible.h"

#include <QAbstractItemView>

namespace accessibility {

// Answers for a combo box from the widget's present state: nothing is stored, so the name, the
// entry and whether the list is open are read anew at each query. Derived interfaces call this
// state() and add their own flags to it.
NamedComboAccessible::NamedComboAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QString NamedComboAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return combo()->accessibleName();
    if (t == QAccessible::Value) return combo()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State NamedComboAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    return s;
}

QStringList NamedComboAccessible::actionNames() const { return {showMenuAction(), pressAction()}; }

void NamedComboAccessible::doAction(const QString& action) {
    // Both names do the same, a toggle: an open list is closed, a closed one opened. Other names
    // are ignored.
    if (action != showMenuAction() && action != pressAction()) return;
    if (combo()->view()->isVisible())
        combo()->hidePopup();
    else
        combo()->showPopup();
}

QStringList NamedComboAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace accessibility
