// The real program binary starts, shows its window offscreen, and ends on SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef PROGRAM_PATH
#error "PROGRAM_PATH names the program under test"
#endif

TEST(ProgramStart, RunsUntilTerminatedThenEndsCleanly) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(PROGRAM_PATH, PROGRAM_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended by itself";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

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

TEST(ProgramStart, HelpAndVersionAnswerWithoutAWindow) {
    // No display at all: were a window opened, these would fail.
    const Outcome help = run({"--help"}, "", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Použití: cd4021-reader [--help | --version]\n")) << help.out;
    const Outcome version = run({"--version"}, "", "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "cd4021-reader " CD4021_VERSION "\n");
}

TEST(ProgramStart, AnyOtherArgumentIsAnErrorWithAOneLineUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-platform"}, {"--helpme"}, {"DATA.TXT"}, {"--help", "x"}}) {
        const Outcome wrong = run(arguments, "offscreen", "");
        EXPECT_EQ(wrong.status, 2) << arguments[0];
        EXPECT_EQ(lines(wrong.err), 1u) << wrong.err;
        EXPECT_NE(wrong.err.find("Použití: cd4021-reader [--help | --version]"), std::string::npos);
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

}  // namespace
