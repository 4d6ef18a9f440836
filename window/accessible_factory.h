// How our widgets get accessible interfaces of their own.
#pragma once

#include <QAccessible>
#include <QObject>

namespace window {

// Registers, once, a factory that gives each `Widget` the interface `Interface`.
template <typename Widget, typename Interface>
void installAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<Widget*>(object)) return new Interface(widget);
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

}  // namespace window
