// SPDX-License-Identifier: GPL-3.0-or-later
// The system side of an export: a new file beside the chosen name, written, put on disk and
// renamed over the name at the end, so that nothing half-written is ever found under it.
#pragma once

#include <string>

namespace inputs::export_file {

// `path` with a random ending: a name in the same folder that no file is likely to have.
std::string temporaryNameBeside(const std::string& path);
// A new file in the folder of `path`, named after it with a random ending, open for writing:
// a descriptor for write(), or -1 with errno set. `temporary` gets its name.
int createBeside(const std::string& path, std::string& temporary);
// What was written is on disk, and the file closed (also when that fails, errno set).
bool syncAndClose(int fd);
// `temporary` under the name `path`, replacing what had it, the rename on disk as well.
bool replace(const std::string& temporary, const std::string& path);
// Closed, when open (fd >= 0), and gone.
void discard(int fd, const std::string& temporary);

}  // namespace inputs::export_file
