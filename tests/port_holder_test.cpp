// SPDX-License-Identifier: GPL-3.0-or-later
// Who else holds a port: a real cat with the device open, and the lock files that programs such
// as minicom leave, live or stale.
#include "port_holder_posix.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pseudo_terminal.h"
#include "rs232.h"

// Checks how the program holding a serial device is found, through rs232::holderOf and through the
// library's own calls by port number. Child starts real programs, so the expected pid and name
// come from a running process. The first two tests ask who holds a path while leaving out one pid,
// then ask again once the holder or the lock file has changed. The library knows a port number
// only by the path given to testpty::mapPort, so that call comes first.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program of its own, running until the test ends; its standard input is `input` if given.
class Child {
public:
    // Takes argv by value because the null pointer that ends the list has to be appended. The
    // program is looked up in PATH.
    explicit Child(std::vector<const char*> argv, int input = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
        argv.push_back(nullptr);
        // glibc's posix_spawn returns once the program runs, so its name is already its own.
        const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr,
                                       const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        // After a failed spawn the value in pid_ is unspecified; -1 makes end() pass over it.
        if (error != 0) pid_ = -1;
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    void end() {
        // kill() with 0 signals the test's own process group, and with -1 every process it may
        // signal. The check also lets the destructor follow an explicit end().
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Reaps the child, so that no zombie keeps its pid in /proc when a test asks again.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

TEST(PortHolder, ACatWithThePortOpenIsNamedButNotOurselves) {
    testpty::Pty device;
    const int input = open(device.devicePath().c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(input, 0);
    Child cat({"cat"}, input);
    // The child has its own copy as standard input, so the device stays open in cat alone.
    close(input);
    ASSERT_GT(cat.pid(), 0);

    const auto holder = rs232::holderOf(device.devicePath(), getpid());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, cat.pid());
    EXPECT_EQ(holder->program, "cat");
    EXPECT_FALSE(rs232::holderOf(device.devicePath(), cat.pid())) << "as cat itself asks";

    // Through the library, with the port open as well: cat did not take it exclusively.
    testpty::mapPort(1, device.devicePath());
    ASSERT_EQ(OPENCOM(1, 1200, 0, 8, 0, 100, 1), 1);
    char program[16] = "";
    EXPECT_EQ(RS232_HOLDER(1, program, sizeof program), cat.pid());
    EXPECT_STREQ(program, "cat");
    CLOSECOM(1);

    cat.end();
    EXPECT_FALSE(rs232::holderOf(device.devicePath(), getpid()));
    EXPECT_EQ(RS232_HOLDER(1, program, sizeof program), 0);
}

TEST(PortHolder, LockFilesNameOnlyALiveProcessOtherThanOurs) {
    const fs::path folder =
        fs::path(testing::TempDir()) / ("holder_locks-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string device = (folder / "ttyUSB3").string();  // that nobody has open
    // Creates the empty file and closes it at once. With parentheses this would declare a variable
    // named device instead.
    std::ofstream{device};
    Child sleeper({"sleep", "1000"});
    Child ended({"true"});
    // Taken before end(), which sets the stored pid to -1.
    const pid_t gone = ended.pid();
    ended.end();
    const auto binary = [](int pid) {
        return std::string(reinterpret_cast<char*>(&pid), sizeof pid);
    };
    // Pid 4242 becomes six spaces, the four digits and a line feed.
    const auto text = [](int pid) {
        char line[16];
        std::snprintf(line, sizeof line, "%10d\n", pid);
        return std::string(line);
    };

    const struct {
        const char* name;
        std::string content;
        bool names;
    } rows[] = {
        {"the usual ten columns", text(sleeper.pid()), true},
        {"an int", binary(sleeper.pid()), true},
        {"a program that has ended", text(gone), false},
        {"our own", text(getpid()), false},
        {"not a number", "minicom\n", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        // The temporary stream closes at the end of this statement, so the row's content is on
        // disk before holderOf reads it.
        std::ofstream(folder / "LCK..ttyUSB3", std::ios::binary | std::ios::trunc) << row.content;
        // The first lock folder does not exist and must not stop the search in the second.
        const auto holder = rs232::holderOf(device, getpid(), "/proc",
                                            {(folder / "none").string(), folder.string()});
        EXPECT_EQ(holder.has_value(), row.names) << row.name;
        if (holder && row.names) {
            EXPECT_EQ(holder->pid, sleeper.pid()) << row.name;
            EXPECT_EQ(holder->program, "sleep") << row.name;
        }
    }
    fs::remove_all(folder);
}

TEST(PortHolder, TheLibraryTellsAPseudoTerminalFromANameWithNothingBehindIt) {
    testpty::Pty device;
    // Starts as "x" so that the empty string expected below proves the call wrote to the buffer.
    char name[64] = "x";
    testpty::mapPort(2, device.devicePath());
    EXPECT_EQ(RS232_ADAPTER(2, name, sizeof name), RS232_KIND_OTHER);
    EXPECT_STREQ(name, "");
    testpty::mapPort(2, "/dev/ttyUSB_not_plugged_in");
    EXPECT_EQ(RS232_ADAPTER(2, name, sizeof name), RS232_KIND_ABSENT);
    EXPECT_EQ(RS232_HOLDER(2, name, sizeof name), 0);
    EXPECT_EQ(RS232_ADAPTER(0, name, sizeof name), RS232_KIND_NONE);
}

}  // namespace
