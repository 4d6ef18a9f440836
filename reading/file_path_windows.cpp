// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_path.h"

#include "wide_text_windows.h"

namespace reading {

// Not through std::filesystem's own narrow strings: those are in the C runtime's code page.
std::filesystem::path fileSystemPath(const std::string& path) { return wide_text::wide(path); }

std::string utf8Path(const std::filesystem::path& path) { return wide_text::utf8(path.native()); }

}  // namespace reading
