#include "accessible_interfaces.h"

#include <QAccessible>

#include "accessible_factory.h"

namespace window {

void installAccessibleInterfaces() { QAccessible::installFactory(accessibleInterface); }

}  // namespace window
