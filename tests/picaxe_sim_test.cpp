// The simulated PICAXE through the real librs232.so and the reading logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "connection_start.h"
#include "fakes.h"
#include "pty.h"
#include "receive_poll.h"
#include "rs232_library.h"
#include "temp_dir.h"
#include "test_bytes.h"

#ifndef SIMULATOR_PATH
#error "SIMULATOR_PATH names picaxe-sim"
#endif

namespace {

using namespace std::chrono_literals;

// picaxe-sim running with `arguments`; the device path is what it printed first.
class Simulator {
public:
    explicit Simulator(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            std::vector<char*> argv{const_cast<char*>(SIMULATOR_PATH)};
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(SIMULATOR_PATH, argv.data());
            _exit(127);
        }
        close(out[1]);
        for (char c; read(out[0], &c, 1) == 1 && c != '\n';) path_ += c;
        close(out[0]);
    }
    ~Simulator() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& path() const { return path_; }
    // Waits for it to end by itself (or after `signal`) and gives its exit status.
    int end(int signal = 0) {
        if (signal != 0) kill(pid_, signal);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(10ms);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    std::string path_;
    bool ended_ = false;
};

// The reading logic started on COM1 at 115200 baud, polled until `bytes` have arrived.
struct Reader {
    serial::Rs232Library line;
    fakes::RecordingWindow window;
    reading::ReaderState state;

    explicit Reader(const std::string& device) {
        testpty::mapPort(1, device);
        window.texts[1] = "115200";
        reading::startConnection(state, line, window);
    }
    ~Reader() { line.closeCom(state.portNumber); }
    const std::string& receive(std::size_t bytes) {
        return receiveUntil([&] { return window.received.size() >= bytes; });
    }
    const std::string& receiveLines(long lines) {
        return receiveUntil([&] {
            return std::count(window.received.begin(), window.received.end(), '\n') >= lines;
        });
    }
    template <typename Done>
    const std::string& receiveUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            reading::pollReceived(state, line, window);
            std::this_thread::sleep_for(5ms);
        }
        return window.received;
    }
};

std::vector<std::string> fastLine(std::vector<std::string> more) {
    std::vector<std::string> arguments{"--baud", "115200", "--interval", "0"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::string linesOf(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\r\n";
    return text;
}

TEST(PicaxeSim, CounterArrivesInOrderAndItEndsAfterItsCount) {
    Simulator sim(fastLine({"--pattern", "counter", "--count", "300"}));
    Reader reader(sim.path());
    ASSERT_EQ(reader.window.status, "COM ZAPNUT");
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(i % 256);
    EXPECT_EQ(reader.receive(linesOf(expected).size()), linesOf(expected));
    EXPECT_EQ(sim.end(), 0);
}

TEST(PicaxeSim, WalkChangesOneSwitchAtATime) {
    Simulator sim(fastLine({"--count", "40"}));
    Reader reader(sim.path());
    std::vector<int> expected;
    for (unsigned k = 0; k < 40; ++k) expected.push_back(static_cast<int>(k ^ (k >> 1)));
    EXPECT_EQ(reader.receive(linesOf(expected).size()), linesOf(expected));
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(expected[i] ^ expected[i - 1])), 1);
}

TEST(PicaxeSim, FixedValueRepeats) {
    Simulator sim(fastLine({"--value", "137", "--count", "5"}));
    Reader reader(sim.path());
    EXPECT_EQ(reader.receive(25), "137\r\n137\r\n137\r\n137\r\n137\r\n");
}

TEST(PicaxeSim, RandomValuesAreReadingsOfEightInputs) {
    Simulator sim(fastLine({"--pattern", "random", "--count", "50"}));
    Reader reader(sim.path());
    reader.receiveLines(50);
    EXPECT_EQ(sim.end(), 0);
    std::istringstream lines(reader.window.received);
    int count = 0;
    for (std::string value; std::getline(lines, value, '\n'); ++count) {
        ASSERT_FALSE(value.empty());
        ASSERT_EQ(value.back(), '\r');
        value.pop_back();
        ASSERT_LE(value.size(), 3u);
        ASSERT_TRUE(std::all_of(value.begin(), value.end(), ::isdigit)) << value;
        EXPECT_LE(std::stoi(value), 255);
    }
    EXPECT_EQ(count, 50);
}

TEST(PicaxeSim, ReplaySendsTheFileByteForByte) {
    TempDir dir;
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    std::ofstream("stream.bin", std::ios::binary) << bytes;
    Simulator sim(fastLine({"--replay", (dir.path() / "stream.bin").string(), "--count", "3"}));
    Reader reader(sim.path());
    const std::string pass = asReceived(bytes);
    EXPECT_EQ(reader.receive(3 * pass.size()), pass + pass + pass);
}

TEST(PicaxeSim, PausesUntilAReaderOpensTheLine) {
    Simulator sim(fastLine({"--pattern", "counter"}));
    std::this_thread::sleep_for(300ms);
    Reader reader(sim.path());
    EXPECT_EQ(reader.receive(9).substr(0, 9), "0\r\n1\r\n2\r\n");
}

TEST(PicaxeSim, KeepsItsLinkWhileRunningAndEndsCleanlyOnSigterm) {
    TempDir dir;
    const auto link = dir.path() / "COM1";
    Simulator sim({"--link", link.string(), "--interval", "50"});
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.path());
    Reader reader(link.string());
    EXPECT_FALSE(reader.receive(3).empty());
    EXPECT_EQ(sim.end(SIGTERM), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(PicaxeSim, RefusesBadOptions) {
    for (const char* bad : {"--value=256", "--pattern=zigzag", "--baud=0", "--bogus"}) {
        Simulator sim({bad});
        EXPECT_EQ(sim.end(), 2) << bad;
    }
}

}  // namespace
