// SPDX-License-Identifier: GPL-3.0-or-later
// picaxe-sim as the tests and the soak run it: started with its arguments, its device known
// from the first line it prints.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class Simulator {
public:
    // Returns once the simulator has printed its device's path (and made its --link, if asked).
    Simulator(const std::string& program, std::vector<std::string> arguments);
    ~Simulator();  // kills it if it still runs
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Empty when it printed none, as when it refuses its arguments.
    const std::string& devicePath() const { return path_; }
    bool hasEnded();  // without waiting
    // Sends `signal` unless 0, then waits a few seconds for it to end: its exit status, or -1
    // when it ended otherwise or not at all (it is killed then).
    int end(int signal = 0);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;  // the wait status, once it has ended
    std::string path_;
};
