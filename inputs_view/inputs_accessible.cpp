// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_accessible.h"

#include <QAccessibleWidget>

#include "lamp_panel.h"
#include "lanes_view.h"

namespace inputs_view {

namespace {

// Gives three kinds of widget their own text for screen readers. The factory at the end picks the
// class by the object's type; each class answers one kind of text from its widget when asked and
// leaves the rest to QAccessibleWidget, so no text is stored here that could go stale.
class LampAccessible final : public QAccessibleWidget {
public:
    explicit LampAccessible(Lamp* lamp) : QAccessibleWidget(lamp, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return static_cast<Lamp*>(widget())->toolTipText();
        return QAccessibleWidget::text(t);
    }
};

class LanesAccessible final : public QAccessibleWidget {
public:
    explicit LanesAccessible(LanesView* lanes) : QAccessibleWidget(lanes, QAccessible::Chart) {}
    // Worked out when asked, not at every change of the view.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return static_cast<LanesView*>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

// The name is read from the label at each query, so it is the text last set.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

// The type is told by qobject_cast, so the class name goes unused. Null leaves the object to Qt's
// other factories and its own defaults.
QAccessibleInterface* inputsAccessible(const QString&, QObject* object) {
    if (auto* said = qobject_cast<Announcement*>(object)) return new AnnouncementAccessible(said);
    if (auto* lamp = qobject_cast<Lamp*>(object)) return new LampAccessible(lamp);
    if (auto* lanes = qobject_cast<LanesView*>(object)) return new LanesAccessible(lanes);
    return nullptr;
}

}  // namespace inputs_view
