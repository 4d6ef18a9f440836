// SPDX-License-Identifier: GPL-3.0-or-later
#include "failed_write_signals.h"

namespace reading {

// Windows has no such signals: a write to a closed pipe or past a limit fails with an error.
void letFailedWritesReturnErrors() {}

}  // namespace reading
