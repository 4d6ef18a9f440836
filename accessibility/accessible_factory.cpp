// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_factory.h"

#include "choice_combo_accessible.h"
#include "received_text_accessible.h"
#include "setting_combo_accessible.h"
#include "status_accessible.h"

namespace accessibility {

// Offers the object to one maker after another until one gives an interface. The setting box goes
// before the general combo box, whose maker could also take it.
QAccessibleInterface* accessibleInterface(const QString&, QObject* object) {
    if (auto* found = receivedTextAccessible(object)) return found;
    if (auto* found = settingComboAccessible(object)) return found;
    if (auto* found = choiceComboAccessible(object)) return found;
    return statusAccessible(object);
}

}  // namespace accessibility
