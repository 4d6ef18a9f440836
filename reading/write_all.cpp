// SPDX-License-Identifier: GPL-3.0-or-later
#include "write_all.h"

#include <cerrno>
#include <unistd.h>

namespace reading {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        // A signal came before a byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        // Of 10 bytes with 4 taken, the last 6 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace reading
