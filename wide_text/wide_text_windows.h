// SPDX-License-Identifier: GPL-3.0-or-later
// Between the UTF-8 text of the program and its serial library (paths, device names) and the
// UTF-16 text of Win32's wide routines.
#pragma once

#include <string>
#include <string_view>

namespace wide_text {

std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view text);

}  // namespace wide_text
