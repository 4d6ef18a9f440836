// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icon on its windows (title bar, taskbar, Alt+Tab).
#pragma once

namespace app {

// Every window of the application gets the icon drawn for the program, at each size rendered
// from its SVG; the desktop is told the menu entry's name, so that it matches the window to it.
void setProgramIcon();

}  // namespace app
