// What a user who may not open a serial device can do about it, in Czech.
#pragma once

#include <string>
#include <string_view>

namespace reading {

std::string permissionAdvice(std::string_view device);

}  // namespace reading
