// SPDX-License-Identifier: GPL-3.0-or-later
#include "status_label.h"

#include <QAccessible>
#include <QCursor>
#include <QToolTip>

#include "shown_tool_tips.h"

namespace form {

// Sets the status text before raising the accessibility event, and replaces a tooltip in place
// when it is up.
StatusLabel::StatusLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void StatusLabel::showStatus(const QString& status) {
    setText(status);
    // "Shown again": the event on which screen readers present a notification.
    if (QAccessible::isActive() && isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void StatusLabel::explain(const QString& explanation) {
    // Compared before setToolTip() replaces the old text; a visible tooltip with other text
    // belongs to another widget and is left alone.
    const bool shown =
        QToolTip::isVisible() && QToolTip::text() == on_screen::shownToolTip(toolTip());
    setToolTip(explanation);
    if (shown) QToolTip::showText(QCursor::pos(), on_screen::shownToolTip(explanation), this);
}

}  // namespace form
