// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_interfaces.h"

#include <QAccessible>

#include "accessible_factory.h"
#include "inputs_accessible.h"

namespace app {

// Hands both factories to Qt, which asks the one installed last first: the inputs window's, then
// the main window's.
void installAccessibleInterfaces() {
    QAccessible::installFactory(accessibility::accessibleInterface);
    QAccessible::installFactory(inputs_view::inputsAccessible);
}

}  // namespace app
