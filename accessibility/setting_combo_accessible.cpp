// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_combo_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "setting_combo_box.h"

namespace accessibility {

using form::SettingComboBox;

namespace {

// As Qt's own combo box interface is, but for the name: the list and the text are its children,
// and it opens and closes its list as an action.
class SettingComboAccessible final : public QAccessibleWidget {
public:
    explicit SettingComboAccessible(SettingComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return 2; }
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
    QAccessibleInterface* focusChild() const override {
        return combo()->view()->isVisible() ? child(0) : child(1);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return combo()->accessibleName();
        if (t == QAccessible::Value) return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = combo()->isEditable();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    SettingComboBox* combo() const { return static_cast<SettingComboBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* settingComboAccessible(QObject* object) {
    auto* combo = qobject_cast<SettingComboBox*>(object);
    return combo != nullptr ? new SettingComboAccessible(combo) : nullptr;
}

}  // namespace accessibility
