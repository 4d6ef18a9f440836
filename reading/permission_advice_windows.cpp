// SPDX-License-Identifier: GPL-3.0-or-later
#include "permission_advice.h"

namespace reading {

// Windows gives a port to whoever opens it first; access to it is the administrator's to grant.
std::string permissionAdvice(const std::string&) {
    return "Požádejte správce počítače o přístup k portu.";
}

}  // namespace reading
