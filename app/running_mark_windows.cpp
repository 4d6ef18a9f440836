// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "running_mark.h"

namespace app {

// The handle stays open on purpose: Windows closes it, and so removes the mark, however the
// process ends. The name is the one packaging/windows/installer.nsi looks for.
void markAsRunning() { CreateMutexW(nullptr, FALSE, L"cd4021-reader-running"); }

}  // namespace app
