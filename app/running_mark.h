// SPDX-License-Identifier: GPL-3.0-or-later
// A mark that the program is running, which its installer and uninstaller look for.
#pragma once

namespace app {

// On Windows the named mutex "cd4021-reader-running", held until the process ends: an install
// or uninstall then asks for the program to be closed first, rather than fail on its files in
// use. Linux replaces the files of a running program without harm, and has no such mark.
void markAsRunning();

}  // namespace app
