// SPDX-License-Identifier: GPL-3.0-or-later
// A write that goes on until every byte is written, as a file's writes may stop part way.
#pragma once

#include <string_view>

namespace reading {

// False, with errno set, when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace reading
