// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_mark.h"

namespace app {

void markAsRunning() {}

}  // namespace app
