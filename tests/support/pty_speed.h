// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace testpty {

// The output speed of the terminal `fd` in bits per second, standard or not.
std::int32_t speedOf(int fd);

}  // namespace testpty
