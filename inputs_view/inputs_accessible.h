// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told of the inputs window: each lamp an indicator named by its input
// and level ("Vstup 3: log. 1"), the lanes a chart described by the range in view and each
// input's state and changes in it, and the lamps' changes as a notification.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace inputs_view {

// Once, before the window is shown: our widgets' interfaces beside the program's own.
void installInputsAccessibility();

}  // namespace inputs_view
