// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

namespace app {

// Windows' heap reserves no range of addresses per thread.
void keepMallocToOneArena() {}

// A 64-bit Windows process has its 128 TB of addresses: nothing limits them as ulimit -v does.
std::optional<int> refuseShortAddressSpace() { return std::nullopt; }

}  // namespace app
