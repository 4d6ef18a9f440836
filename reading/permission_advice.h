// SPDX-License-Identifier: GPL-3.0-or-later
// What a user who may not open a device needs to do, in Czech: join its group only where that
// group may read it.
#pragma once

#include <string>

namespace reading {

// For `device` (a path; empty when unknown): join the group that may read it; or log in
// again, when the user is in that group but this login is not yet; or, when no group but root
// may read it, what the administrator must change.
std::string permissionAdvice(const std::string& device);

}  // namespace reading
