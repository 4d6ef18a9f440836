// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads when an export fails, in Czech.
#pragma once

#include <string>

namespace inputs {

// For a failure with errno `error` while writing to `path`: what happened, why, what to do.
std::string exportFailureMessage(const std::string& path, int error);

}  // namespace inputs
