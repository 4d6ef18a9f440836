// Between the UTF-8 text the library hands out and the UTF-16 text of Win32's wide routines.
#pragma once

#include <string>
#include <string_view>

namespace rs232 {

std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view text);

}  // namespace rs232
