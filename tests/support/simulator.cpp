// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulator.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "wait_until.h"

// Starts the program with its standard output on a pipe and takes the first line as the device
// path. hasEnded remembers that the process was reaped, so the destructor and end do not signal a
// process id the system may have given to another.
Simulator::Simulator(const std::string& program, std::vector<std::string> arguments) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copy of the write end must go, or the read below would never meet end of file
    // when the child exits without printing a line.
    close(out[1]);
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) path_ += c;
    close(out[0]);
}

Simulator::~Simulator() {
    if (hasEnded()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool Simulator::hasEnded() {
    if (!ended_) ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
}

int Simulator::end(int signal) {
    if (signal != 0 && !hasEnded()) kill(pid_, signal);
    if (!waitUntil([this] { return hasEnded(); }, std::chrono::seconds(5))) {
        kill(pid_, SIGKILL);
        // SIGKILL can't be caught, so this blocking wait reaps the child and spares the destructor
        // a second kill.
        ended_ = waitpid(pid_, &status_, 0) == pid_;
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
