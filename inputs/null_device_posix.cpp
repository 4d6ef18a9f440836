// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include "text_reader.h"

namespace inputs {

// Gives write-only descriptors on the null device; closing a negative one does nothing.
int openNullDevice() { return open("/dev/null", O_WRONLY | O_CLOEXEC); }
void closeNullDevice(int fd) {
    if (fd >= 0) close(fd);
}

}  // namespace inputs
