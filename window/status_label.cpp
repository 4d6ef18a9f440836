/*
 * A label that tells screen readers of each status shown while it is visible, and whose tooltip
 * can change while it is open. The label's text is the one source: the accessible name is read
 * from it on request, so showStatus sets the text before it sends the event.
 */
#include "status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QToolTip>

#include "accessible_factory.h"

namespace window {

namespace {

// The status as a notification, named by its text.
class StatusAccessible final : public QAccessibleWidget {
public:
    explicit StatusAccessible(StatusLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

StatusLabel::StatusLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Each label asks for this, but only the first call registers the factory.
    installAccessibleInterface<StatusLabel, StatusAccessible>();
}

void StatusLabel::showStatus(const QString& status) {
    setText(status);
    // "Shown again": the event on which screen readers present a notification.
    if (QAccessible::isActive() && isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void StatusLabel::explain(const QString& explanation) {
    // Asked before setToolTip, since afterwards toolTip() is the new text and wouldn't match the
    // one on screen.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == toolTip();
    setToolTip(explanation);
    if (shown) QToolTip::showText(QCursor::pos(), explanation, this);
}

}  // namespace window
