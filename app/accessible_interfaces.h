// SPDX-License-Identifier: GPL-3.0-or-later
// Our widgets' accessible interfaces, registered once, at start.
#pragma once

namespace app {

// Registers the factories of our widgets' interfaces with Qt, the main window's and the inputs
// window's; once, after the application is made and before any window.
void installAccessibleInterfaces();

}  // namespace app
