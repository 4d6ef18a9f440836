// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible interfaces of our own widgets, from one factory, as Qt's widgets have theirs.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace accessibility {

// The interface of `object` when it is one of our widgets that has its own; null otherwise, so
// that Qt goes on to its own. Made to be given to QAccessible::installFactory.
QAccessibleInterface* accessibleInterface(const QString& className, QObject* object);

}  // namespace accessibility
