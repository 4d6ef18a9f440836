// SPDX-License-Identifier: GPL-3.0-or-later
#include "failed_write_signals.h"

#include <csignal>

namespace reading {

// The dispositions hold for the whole process, so this must run before the first write that could
// raise either signal.
void letFailedWritesReturnErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace reading
