// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the program keeps and shows them, UTF-8 text, and as std::filesystem takes them:
// the same bytes on Linux, UTF-16 on Windows, whose file names may have letters that no
// 8-bit code page has.
#pragma once

#include <filesystem>
#include <string>

namespace reading {

std::filesystem::path fileSystemPath(const std::string& path);
std::string utf8Path(const std::filesystem::path& path);

}  // namespace reading
