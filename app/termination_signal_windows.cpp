// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination_signal.h"

namespace app {

// Windows has no termination signal for a windowed program: it is asked to close by WM_CLOSE
// (taskkill without /F, the session's end), which Qt delivers as the window's close event.
void closeOnTerminationSignal(QWidget&) {}

}  // namespace app
