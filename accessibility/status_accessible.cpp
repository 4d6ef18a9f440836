// SPDX-License-Identifier: GPL-3.0-or-later
#include "status_accessible.h"

#include <QAccessibleWidget>

#include "status_label.h"

namespace accessibility {

using form::StatusLabel;

namespace {

// The status as a notification, named by its text.
class StatusAccessible final : public QAccessibleWidget {
public:
    explicit StatusAccessible(StatusLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        // Read from the label at the moment of asking, so a reader told of a change gets the new
        // text and not the one the interface was made with.
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

QAccessibleInterface* statusAccessible(QObject* object) {
    // The cast is to StatusLabel, not QLabel, so ordinary labels are left to Qt's own interface.
    auto* label = qobject_cast<StatusLabel*>(object);
    return label != nullptr ? new StatusAccessible(label) : nullptr;
}

}  // namespace accessibility
