// SPDX-License-Identifier: GPL-3.0-or-later
// Label1 as screen readers see it: a notification named by its text, so that a change of status
// is said when StatusLabel announces it.
#pragma once

class QAccessibleInterface;
class QObject;

namespace accessibility {

// The interface of `object` when it is a StatusLabel; null otherwise.
QAccessibleInterface* statusAccessible(QObject* object);

}  // namespace accessibility
