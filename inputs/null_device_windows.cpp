// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <io.h>

#include "text_reader.h"

namespace inputs {

// Gives descriptors on NUL that write without newline translation; closing a negative one does
// nothing.
int openNullDevice() { return _open("NUL", _O_WRONLY | _O_BINARY); }
void closeNullDevice(int fd) {
    if (fd >= 0) _close(fd);
}

}  // namespace inputs
