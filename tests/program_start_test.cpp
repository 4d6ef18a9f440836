// SPDX-License-Identifier: GPL-3.0-or-later
// The real program binary: its command line, its start, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "wait_until.h"

#ifndef PROGRAM_PATH
#error "PROGRAM_PATH names the program under test"
#endif

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program with `arguments`, with QT_QPA_PLATFORM and DISPLAY as given ("" unsets).
Outcome run(const std::vector<std::string>& arguments, const std::string& platform,
            const std::string& display) {
    char outPath[] = "/tmp/program_out_XXXXXX", errPath[] = "/tmp/program_err_XXXXXX";
    const int out = mkstemp(outPath), err = mkstemp(errPath);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, 1);
        dup2(err, 2);
        platform.empty() ? unsetenv("QT_QPA_PLATFORM")
                         : setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv{const_cast<char*>(PROGRAM_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(PROGRAM_PATH, argv.data());
        _exit(127);
    }
    Outcome result;
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto slurp = [](const char* path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    close(out);
    close(err);
    unlink(outPath);
    unlink(errPath);
    return result;
}

std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The program with its window, offscreen, in an address space of `addressSpace` bytes; its
// standard error goes to `errPath`.
pid_t startWindow(const char* errPath, rlim_t addressSpace = RLIM_INFINITY) {
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        const rlimit limit{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &limit);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(PROGRAM_PATH, PROGRAM_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// What a signal's disposition is in the running program, from /proc: ignored or caught.
bool signalIn(pid_t child, const char* field, int signal) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(std::string(field) + ":", 0) == 0)
            return (std::stoull(line.substr(std::strlen(field) + 1), nullptr, 16) >> (signal - 1)) &
                   1;
    return false;
}

// Whether the program runs its event loop with its window up: it catches SIGTERM (its handler is
// set just before the window shows) and its main thread waits in poll() for events.
bool runsItsEventLoop(pid_t child) {
    std::ifstream wchan("/proc/" + std::to_string(child) + "/wchan");
    std::string waitingIn;
    wchan >> waitingIn;
    return signalIn(child, "SigCgt", SIGTERM) && waitingIn == "do_sys_poll";
}

// Until the program runs its event loop, or has ended (then its wait status is in `status`).
bool waitUntilRunning(pid_t child, int& status) {
    bool ended = false;
    waitUntil(
        [&] {
            ended = waitpid(child, &status, WNOHANG) == child;
            return ended || runsItsEventLoop(child);
        },
        std::chrono::seconds(10), std::chrono::milliseconds(10));
    return !ended;
}

// How the program ended after `signal`, sent once it runs: its exit status, or 128 + the signal
// that ended it, or -1 when it did not end (and was killed).
int statusAfter(pid_t child, int signal) {
    int status = 0;
    if (waitUntilRunning(child, status)) {
        kill(child, signal);
        if (!waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                       std::chrono::seconds(5), std::chrono::milliseconds(20))) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The terminal or the session going away ends it as the system asking it to does.
TEST(ProgramStart, RunsUntilAskedToEndThenEndsCleanly) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = startWindow("/dev/null");
        EXPECT_EQ(statusAfter(child, signal), 0) << strsignal(signal);
    }
}

// A pipe whose reader left and a file at the size limit make writes fail, not the program end.
TEST(ProgramStart, FailedWritesDoNotEndIt) {
    const pid_t child = startWindow("/dev/null");
    int status = 0;
    ASSERT_TRUE(waitUntilRunning(child, status));
    EXPECT_TRUE(signalIn(child, "SigIgn", SIGPIPE));
    EXPECT_TRUE(signalIn(child, "SigIgn", SIGXFSZ));
    EXPECT_TRUE(signalIn(child, "SigCgt", SIGHUP));
    EXPECT_EQ(statusAfter(child, SIGTERM), 0);
}

// Under `ulimit -v` it opens (its store takes fewer addresses), or, where the window itself
// can't work, says so in one Czech line; it never hangs or aborts.
TEST(ProgramStart, UnderAShortAddressSpaceItRunsOrSaysWhyInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's program reserves terabytes of shadow addresses";
#endif
    char errPath[] = "/tmp/program_err_XXXXXX";
    close(mkstemp(errPath));
    const auto said = [&] {
        std::ifstream in(errPath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(statusAfter(startWindow(errPath, rlim_t{150} << 20), SIGTERM), 1);
    EXPECT_EQ(lines(said()), 1u) << said();
    EXPECT_NE(said().find("potřebuje alespoň"), std::string::npos) << said();
    for (const rlim_t mebibytes : {200, 1024, 2048}) {
        EXPECT_EQ(statusAfter(startWindow(errPath, mebibytes << 20), SIGTERM), 0) << mebibytes;
        EXPECT_EQ(said().find("Thread creation error"), std::string::npos) << said();
    }
    unlink(errPath);
}

TEST(ProgramStart, HelpAndVersionAnswerWithoutAWindow) {
    // No display at all: were a window opened, these would fail.
    const Outcome help = run({"--help"}, "", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(
        help.out.starts_with("Použití: cd4021-reader [--inputs] [--data-folder=documents] | "
                             "--help | --version\n"))
        << help.out;
    const Outcome version = run({"--version"}, "", "");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("cd4021-reader " CD4021_VERSION "\n"
                                        "Licence GPL-3.0-or-later:"))
        << version.out;
}

TEST(ProgramStart, AnyOtherArgumentIsAnErrorWithAOneLineUsage) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-platform"},
                                                      {"--helpme"},
                                                      {"DATA.TXT"},
                                                      {"--help", "x"},
                                                      {"--inputs", "DATA.TXT"}}) {
        const Outcome wrong = run(arguments, "offscreen", "");
        EXPECT_EQ(wrong.status, 2) << arguments[0];
        EXPECT_EQ(lines(wrong.err), 1u) << wrong.err;
        EXPECT_NE(wrong.err.find("Použití: cd4021-reader [--inputs] [--data-folder=documents] | "
                                 "--help | --version"),
                  std::string::npos);
    }
}

TEST(ProgramStart, WithoutADisplayItSaysSoInOneLineAndExitsWithOne) {
    const struct {
        const char* name;
        std::string display, says;
    } rows[] = {
        {"DISPLAY unset", "", "není žádný displej"},
        {"no X server there", ":97", "displej :97 není k dispozici"},
    };
    for (const auto& row : rows) {
        const Outcome started = run({}, "", row.display);
        EXPECT_EQ(started.status, 1) << row.name;
        EXPECT_EQ(lines(started.err), 1u) << row.name << ": " << started.err;
        EXPECT_NE(started.err.find(row.says), std::string::npos) << row.name << ": " << started.err;
    }
}

// --data-folder=documents: DATA.TXT goes to Documents as the desktop names it when the program
// starts (XDG's user-dirs.dirs here, the known folder on Windows); where that can't be entered,
// to the folder it was started from, with one line saying so.
TEST(ProgramStart, DataFolderDocumentsIsTheDesktopsDocumentsOrElseTheStartFolder) {
    char homePath[] = "/tmp/program_home_XXXXXX";
    const std::string home = mkdtemp(homePath), start = home + "/start",
                      documents = home + "/Moje dokumenty", err = home + "/err";
    mkdir(start.c_str(), 0700);
    mkdir((home + "/config").c_str(), 0700);
    std::ofstream(home + "/config/user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"$HOME/Moje dokumenty\"\n";
    const auto cwdOf = [](pid_t child) {
        return std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/cwd").string();
    };
    const auto said = [&] {
        std::ifstream in(err);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const bool documentsThere : {true, false}) {
        if (documentsThere) mkdir(documents.c_str(), 0700);
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            if (chdir(start.c_str()) != 0) _exit(127);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", home.c_str(), 1);  // else Qt warns of its absence
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(PROGRAM_PATH, PROGRAM_PATH, "--data-folder=documents",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string expected = documentsThere ? documents : start;
        // In Documents at once, or the line said, before the window opens.
        EXPECT_TRUE(waitUntil(
            [&] { return documentsThere ? cwdOf(child) == expected : lines(said()) == 1; },
            std::chrono::seconds(10), std::chrono::milliseconds(20)))
            << said();
        EXPECT_EQ(cwdOf(child), expected);
        EXPECT_EQ(lines(said()), documentsThere ? 0u : 1u) << said();
        if (!documentsThere) {
            EXPECT_NE(said().find("Dokumenty"), std::string::npos) << said();
        }
        EXPECT_EQ(statusAfter(child, SIGTERM), 0);
        rmdir(documents.c_str());
    }
    std::filesystem::remove_all(home);
}

}  // namespace
