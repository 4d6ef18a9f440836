// SPDX-License-Identifier: GPL-3.0-or-later
// What our combo boxes' interfaces share: as Qt's own combo box interface is, but named by their
// accessible name, valued by their current entry, and opening and closing their list as an
// action.
#pragma once

#include <QAccessibleWidget>
#include <QComboBox>

namespace accessibility {

class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

protected:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

}  // namespace accessibility
