// SPDX-License-Identifier: GPL-3.0-or-later
// Text4 as accessibility tools see it: a read-only multi-line text, like Qt's own text box.
#pragma once

class QAccessibleInterface;
class QObject;

namespace accessibility {

// The interface of `object` when it is a ReceivedTextView; null otherwise.
QAccessibleInterface* receivedTextAccessible(QObject* object);

}  // namespace accessibility
