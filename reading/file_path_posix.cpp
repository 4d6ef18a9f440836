// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_path.h"

namespace reading {

// Paths are narrow bytes here, so both directions copy them without checking the encoding.
std::filesystem::path fileSystemPath(const std::string& path) { return path; }

std::string utf8Path(const std::filesystem::path& path) { return path.string(); }

}  // namespace reading
