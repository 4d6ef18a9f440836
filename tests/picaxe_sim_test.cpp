// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated PICAXE through the real librs232.so and the reading logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "connection_start.h"
#include "fakes.h"
#include "pseudo_terminal.h"
#include "receive_poll.h"
#include "rs232_library.h"
#include "simulator.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "wait_until.h"

#ifndef SIMULATOR_PATH
#error "SIMULATOR_PATH names picaxe-sim"
#endif

namespace {

using namespace std::chrono_literals;

// The reading logic started on COM1 at 115200 baud, polled until `bytes` have arrived.
struct Reader {
    serial::Rs232Library line;
    fakes::RecordingWindow window;
    reading::ReaderState state;

    // The port mapping and the rate must be in place before startConnection. Tests declare the
    // Simulator first, so the Reader is destroyed before it and closes the port while the
    // simulator object still exists.
    explicit Reader(const std::string& device) {
        testpty::mapPort(1, device);
        window.texts[1] = "115200";
        reading::startConnection(state, line, window);
    }
    ~Reader() { line.closeCom(state.portNumber); }
    // Waits for at least this many bytes, so more may come back. On a timeout it returns what
    // there is, and the caller's comparison has to notice. The reference is to window.received,
    // which later polls can extend.
    const std::string& receive(std::size_t bytes) {
        return receiveUntil([&] { return window.received.size() >= bytes; });
    }
    // For output whose length is not known ahead: readings differ in their number of digits, so
    // line ends are counted instead of bytes.
    const std::string& receiveLines(long lines) {
        return receiveUntil([&] {
            return std::count(window.received.begin(), window.received.end(), '\n') >= lines;
        });
    }
    template <typename Done>
    const std::string& receiveUntil(Done done) {
        waitUntil(
            [&] {
                reading::pollReceived(state, line, window);
                return done();
            },
            10s, 5ms);
        return window.received;
    }
};

// The rate must stay equal to the one Reader sets. A test's own options are appended after these.
std::vector<std::string> fastLine(std::vector<std::string> more) {
    std::vector<std::string> arguments{"--baud", "115200", "--interval", "0"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The readings in received text, one a line; parsing stops at anything that is not one.
std::vector<unsigned> valuesOf(const std::string& received) {
    std::vector<unsigned> values;
    std::istringstream lines(received);
    for (std::string value; std::getline(lines, value, '\n');) {
        // getline also hands over a last piece that has no line feed. Without its carriage return
        // it ends the parsing, so "12\r\n25" gives only 12.
        if (value.empty() || value.back() != '\r') break;
        value.pop_back();
        // The limit of three digits also keeps stoul from overflowing. Values from 256 to 999
        // still pass, as the range is not checked here.
        if (value.empty() || value.size() > 3 ||
            !std::all_of(value.begin(), value.end(), ::isdigit))
            break;
        values.push_back(static_cast<unsigned>(std::stoul(value)));
    }
    return values;
}

std::string linesOf(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\r\n";
    return text;
}

TEST(PicaxeSim, CounterArrivesInOrderAndItEndsAfterItsCount) {
    Simulator sim(SIMULATOR_PATH, fastLine({"--pattern", "counter", "--count", "300"}));
    Reader reader(sim.devicePath());
    ASSERT_EQ(reader.window.status, "COM ZAPNUT");
    std::vector<int> expected;
    // The counter wraps after 255, so the 300 readings end at 299 - 256 = 43.
    for (int i = 0; i < 300; ++i) expected.push_back(i % 256);
    EXPECT_EQ(reader.receive(linesOf(expected).size()), linesOf(expected));
    EXPECT_EQ(sim.end(), 0);
}

TEST(PicaxeSim, WalkChangesOneSwitchAtATime) {
    Simulator sim(SIMULATOR_PATH, fastLine({"--count", "40"}));
    Reader reader(sim.devicePath());
    std::vector<int> gray;
    // This is the Gray code, in which neighbours differ in one bit: k = 3 gives 2 (binary 010) and
    // k = 4 gives 6 (binary 110).
    for (unsigned k = 0; k < 40; ++k) gray.push_back(static_cast<int>(k ^ (k >> 1)));
    EXPECT_EQ(reader.receive(linesOf(gray).size()), linesOf(gray));
    const std::vector<unsigned> values = valuesOf(reader.window.received);
    ASSERT_EQ(values.size(), 40u);
    // XOR leaves the bits that changed between two readings, and exactly one may be set. Starting
    // at 1 gives each reading a predecessor.
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(__builtin_popcount(values[i] ^ values[i - 1]), 1)
            << values[i - 1] << " then " << values[i];
}

TEST(PicaxeSim, FixedValueRepeats) {
    Simulator sim(SIMULATOR_PATH, fastLine({"--value", "137", "--count", "5"}));
    Reader reader(sim.devicePath());
    // Five readings of three digits plus carriage return and line feed make 25 bytes.
    EXPECT_EQ(reader.receive(25), "137\r\n137\r\n137\r\n137\r\n137\r\n");
}

TEST(PicaxeSim, RandomValuesAreReadingsOfEightInputs) {
    Simulator sim(SIMULATOR_PATH, fastLine({"--pattern", "random", "--count", "50"}));
    Reader reader(sim.devicePath());
    reader.receiveLines(50);
    EXPECT_EQ(sim.end(), 0);
    std::istringstream lines(reader.window.received);
    int count = 0;
    for (std::string value; std::getline(lines, value, '\n'); ++count) {
        // These checks must stop the test, not just record a failure: back() needs a non-empty
        // string, and stoi throws on text without a number.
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
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the simulator starts. This relative name and the path under dir must lead to the same file.
    std::ofstream("stream.bin", std::ios::binary) << bytes;
    Simulator sim(SIMULATOR_PATH,
                  fastLine({"--replay", (dir.path() / "stream.bin").string(), "--count", "3"}));
    Reader reader(sim.devicePath());
    const std::string pass = asReceived(bytes);
    // With a replay, the count is the number of passes through the file, not of readings.
    EXPECT_EQ(reader.receive(3 * pass.size()), pass + pass + pass);
}

TEST(PicaxeSim, PausesUntilAReaderOpensTheLine) {
    Simulator sim(SIMULATOR_PATH, fastLine({"--pattern", "counter"}));
    std::this_thread::sleep_for(300ms);
    Reader reader(sim.devicePath());
    // With no count given the readings go on, so more than nine bytes may have come and only the
    // first three lines are compared. Starting at 0 shows that nothing was sent and lost during
    // the sleep.
    EXPECT_EQ(reader.receive(9).substr(0, 9), "0\r\n1\r\n2\r\n");
}

TEST(PicaxeSim, KeepsItsLinkWhileRunningAndEndsCleanlyOnSigterm) {
    TempDir dir;
    const auto link = dir.path() / "COM1";
    Simulator sim(SIMULATOR_PATH, {"--link", link.string(), "--interval", "50"});
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.devicePath());
    Reader reader(link.string());
    EXPECT_FALSE(reader.receive(3).empty());
    EXPECT_EQ(sim.end(SIGTERM), 0);
    // symlink_status looks at the link itself. A plain exists(link) follows it, and would also be
    // false for a link left behind whose device has gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(PicaxeSim, RefusesBadOptions) {
    // 256 is one more than eight inputs can give. EXPECT lets the remaining options be tried after
    // one fails.
    for (const char* bad : {"--value=256", "--pattern=zigzag", "--baud=0", "--bogus"}) {
        Simulator sim(SIMULATOR_PATH, {bad});
        EXPECT_EQ(sim.end(), 2) << bad;
    }
}

}  // namespace
