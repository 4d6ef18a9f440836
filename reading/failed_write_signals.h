// SPDX-License-Identifier: GPL-3.0-or-later
// A write that fails is a failure the program handles, not the end of the program.
#pragma once

namespace reading {

// A pipe whose reader has gone (SIGPIPE) and a file grown to the size limit (SIGXFSZ,
// `ulimit -f`) no longer kill the process: the write fails with EPIPE or EFBIG instead, and the
// store and the save handle that as they handle a full disk.
void letFailedWritesReturnErrors();

}  // namespace reading
