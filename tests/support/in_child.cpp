// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_child.h"

#include <sys/wait.h>
#include <unistd.h>

// Forks, runs the body in the child and carries its result back as an exit status, of which only
// the low eight bits survive: 256 arrives as 0.
int exitStatusInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    // _exit skips the exit handlers and unflushed stream buffers inherited from the parent.
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool passesInChild(const std::function<bool()>& body) {
    return exitStatusInChild([&body] { return body() ? 0 : 1; }) == 0;
}
