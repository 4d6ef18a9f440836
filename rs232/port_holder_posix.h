// SPDX-License-Identifier: GPL-3.0-or-later
// Who else has a port's device open. A program that opened it without taking it exclusively (a
// plain cat) does not stop our open, but it takes the bytes that we would read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rs232 {

struct PortHolder {
    int pid = 0;
    std::string program;  // its name as the kernel has it (comm); empty when it can't be read
};

// A process other than `self` that a live lock file LCK..<name> in `lockFolders` names, or that
// has `device` open as `proc`/<pid>/fd shows (for the processes we may look into: our user's).
std::optional<PortHolder> holderOf(const std::string& device, int self,
                                   const std::string& proc = "/proc",
                                   const std::vector<std::string>& lockFolders = {"/var/lock",
                                                                                  "/run/lock"});

}  // namespace rs232
