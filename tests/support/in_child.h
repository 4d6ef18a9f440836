// SPDX-License-Identifier: GPL-3.0-or-later
// Runs part of a test in a process of its own, for what changes the whole process: limits, user
// ids, a controlling terminal, a crash.
#pragma once

#include <functional>

// The exit status `body` gave in a child process, or -1 when the child did not exit by itself.
int exitStatusInChild(const std::function<int()>& body);

// True when `body` returned true in a child process.
bool passesInChild(const std::function<bool()>& body);
