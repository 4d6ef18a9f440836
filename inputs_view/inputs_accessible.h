// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told of the inputs window: each lamp an indicator named by its input
// and level ("Vstup 3: log. 1"), the lanes a chart described by the range in view and each
// input's state and changes in it, and the lamps' changes as a notification.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace inputs_view {

// The interface of `object` when it is one of the inputs window's widgets that has its own; null
// otherwise. Made to be given to QAccessible::installFactory, once at start.
QAccessibleInterface* inputsAccessible(const QString& className, QObject* object);

}  // namespace inputs_view
