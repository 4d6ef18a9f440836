// SPDX-License-Identifier: GPL-3.0-or-later
// A combo box that is not editable (the inputs window's axis, what a search looks for, which
// input), as screen readers see it: named by what it chooses, with its current entry as its
// text. Qt's own interface gives the entry as the name on Linux and offers no text, so Orca
// says "Hodnota combo box" for "Co hledat", and the axis without its entry.
#pragma once

class QAccessibleInterface;
class QObject;

namespace accessibility {

// The interface of `object` when it is a combo box that is not editable and has an accessible
// name of its own; null otherwise.
QAccessibleInterface* choiceComboAccessible(QObject* object);

}  // namespace accessibility
