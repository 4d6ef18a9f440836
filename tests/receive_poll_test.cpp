// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_poll.h"

#include <gtest/gtest.h>

#include "connection_start.h"
#include "fakes.h"
#include "stop_clear_exit.h"

namespace {

// Drives reading::pollReceived with a fake line and a fake window and compares what the window was
// given. A test fills line.codes, calls tick() for one poll, then looks at the window's text,
// status or timings, or at line.reads. One poll reads the port in state.portNumber until the line
// answers -1; it turns 13 into a line break, drops 10 and keeps the other values from 0 to 255.
// The fixture is built anew for each test with port 1, and within a test successive ticks, starts
// and stops share its state.
struct ReceivePoll : testing::Test {
    fakes::RecordingLine line;
    fakes::RecordingWindow window;
    reading::ReaderState state{1};

    void tick() { reading::pollReceived(state, line, window); }
};

TEST_F(ReceivePoll, NoPortMeansNoRead) {
    // Zero and a negative number both count as no port: the waiting '1' must stay unread, with not
    // even one read tried.
    for (std::int16_t idle : {0, -3}) {
        state.portNumber = idle;
        line.codes = {'1'};
        tick();
        EXPECT_TRUE(line.reads.empty());
        EXPECT_EQ(window.received, "");
    }
}

TEST_F(ReceivePoll, DrainsEverythingWaitingFromTheStatePort) {
    state.portNumber = 5;
    line.codes = {'1', '2', '3', 13, 10};
    tick();
    EXPECT_EQ(window.received, "123\r\n");
    EXPECT_EQ(window.repaints, 1);
    EXPECT_EQ(line.reads, std::vector<std::int16_t>(6, 5));  // five bytes, then -1
}

// One row: the codes waiting on the line, the text one tick makes of them, and how many repaints
// that tick asks for.
struct CodesCase {
    const char* name;
    friend void PrintTo(const CodesCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::int16_t> codes;
    std::string text;
    int repaints;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ReceivePoll.
class Codes : public ReceivePoll, public testing::WithParamInterface<CodesCase> {};

TEST_P(Codes, BecomeText) {
    line.codes.assign(GetParam().codes.begin(), GetParam().codes.end());
    tick();
    EXPECT_EQ(window.received, GetParam().text);
    EXPECT_EQ(window.repaints, GetParam().repaints);
}

// A repaint comes with a carriage return, and once per tick however many there are: {'7', 13, 13}
// gives two line breaks but one repaint. Codes outside 0 to 255 are skipped without ending the
// drain, so {'4', -2, -32768, '2'} still gives "42"; only -1 ends it. The control codes need an
// explicit length of 4, as their text begins with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Codes,
    testing::Values(
        CodesCase{"line_feed_alone_adds_nothing", {10}, "", 0},
        CodesCase{"carriage_return_alone_is_a_line_break", {13}, "\r\n", 1},
        CodesCase{"two_carriage_returns_give_an_empty_line", {'7', 13, 13}, "7\r\n\r\n", 1},
        CodesCase{"tab_kept", {9, '5'}, "\t5", 0},
        CodesCase{"control_codes_kept", {0, 1, 27, 127}, std::string("\0\1\x1b\x7f", 4), 0},
        CodesCase{"codes_below_minus_one_skipped", {'4', -2, -32768, '2'}, "42", 0},
        CodesCase{"high_bytes_kept", {0x8A, 0xE8, 0xFF}, "\x8A\xE8\xFF", 0},
        CodesCase{"values_beyond_a_byte_skipped", {256, '1', 32767}, "1", 0}),
    [](const testing::TestParamInfo<CodesCase>& info) { return info.param.name; });

// The length 3 is given because a string built from the bare literal would end at the zero byte.
TEST_F(ReceivePoll, ByteZeroIsKept) {
    line.codes = {'a', 0, 'b'};
    tick();
    EXPECT_EQ(window.received, std::string("a\0b", 3));
}

TEST_F(ReceivePoll, EveryByteValueArrivesInOrder) {
    std::string expected;
    // Byte 255 is stored as 255, not as -1, so it must arrive as data and not end the drain early.
    for (int b = 0; b < 256; ++b) {
        line.codes.push_back(static_cast<std::int16_t>(b));
        if (b == 13)
            expected += "\r\n";
        else if (b != 10)
            expected.push_back(static_cast<char>(b));
    }
    tick();
    EXPECT_EQ(window.received, expected);
}

TEST_F(ReceivePoll, TicksAppendToWhatIsThere) {
    line.codes = {'1', 13};
    tick();
    line.codes = {'2'};
    tick();
    EXPECT_EQ(window.received, "1\r\n2");
}

// stopReading leaves portNumber at 1, so the next tick still makes one read, which answers -1 and
// adds nothing. The earlier reads are cleared first so that only this one is compared.
TEST_F(ReceivePoll, AfterStopTextStaysAndTicksStillAskTheClosedPort) {
    line.codes = {'9', 13};
    tick();
    reading::stopReading(state, line, window);
    EXPECT_EQ(window.status, "COM VYPNUT");
    EXPECT_EQ(state.portNumber, 1);
    line.reads.clear();
    tick();
    EXPECT_EQ(window.received, "9\r\n");
    EXPECT_EQ(line.reads, std::vector<std::int16_t>{1});
}

// What times the lines: each tick's end with the clocks' stamp and the bytes it read, a start
// with a byte's time at its settings (1200 Bd 8N1: ten bits), a device lost (once) and back,
// and a stop after its last drain.
TEST_F(ReceivePoll, TellsTheWindowEachTicksEndAndTheReceptionsEventsWithTheirStamps) {
    using reading::LineFailure, reading::PortState;
    std::int64_t now = 0;
    // Each call moves the clock on by 100, so the stamps in the expected list also show the order
    // in which they were taken.
    state.clock = [&] {
        now += 100;
        return reading::TickStamp{now, now};
    };
    reading::startConnection(state, line, window);
    line.codes = {'1', '2', 13, 10};
    tick();
    tick();
    line.state = PortState::Gone;
    line.failure = LineFailure::Disconnected;
    // Losing the device writes a line to standard error, which is kept out of the test's output.
    testing::internal::CaptureStderr();
    tick();
    tick();
    line.state = PortState::Open;
    tick();
    testing::internal::GetCapturedStderr();
    line.codes = {'5'};
    reading::stopReading(state, line, window);
    // Ten bits at 1200 Bd last 8333333 ns. The first tick read four bytes, the line feed included.
    // The tick that finds the device gone ends at 400 and reports the loss at 500; the next one,
    // at 600, reports no second loss. The tick that finds it back ends at 700 and starts anew at
    // 800. Stopping drains the '5' at 900 before it reports the stop at 1000.
    const std::vector<std::string> expected = {"S100/8333333", "200:4", "300:0", "400:0",
                                               "L500",         "600:0", "700:0", "S800/8333333",
                                               "900:1",        "D1000"};
    EXPECT_EQ(window.timings, expected);
}

// clearText is given only the window, so reception goes on with the same state and port.
TEST_F(ReceivePoll, AfterClearNewTextStartsFresh) {
    line.codes = {'1', 13};
    tick();
    reading::clearText(window);
    line.codes = {'2'};
    tick();
    EXPECT_EQ(window.received, "2");
}

}  // namespace

// A device that goes while the port is open: "COM CHYBA" with the reason, said once, and
// "COM ZAPNUT" again when the library has it open again.
TEST_F(ReceivePoll, ADeviceThatGoesShowsErrorOnceAndOnAgainWhenBack) {
    using reading::LineFailure, reading::PortState;
    line.devices[1] = "/dev/ttyUSB0";
    reading::startConnection(state, line, window);
    line.state = PortState::Gone;
    line.failure = LineFailure::Disconnected;
    testing::internal::CaptureStderr();
    tick();
    tick();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.status, "COM CHYBA");
    EXPECT_NE(window.explanation.find("bylo odpojeno"), std::string::npos);
    EXPECT_EQ(said, "cd4021-reader: " + window.explanation + "\n");  // once, not every tick

    // The line is still Gone, so the status stays the same, but a new reason must replace the old
    // explanation.
    line.failure = LineFailure::SettingRefused;  // back, but refusing the settings
    testing::internal::CaptureStderr();
    tick();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.status, "COM CHYBA");
    EXPECT_NE(window.explanation.find("odmítla nastavení"), std::string::npos);

    line.state = PortState::Open;
    line.devices[1] = "/dev/ttyUSB1";  // the same socket, another name
    // Both codes count as received, hence 2 bytes, although the window's text grows by three
    // characters.
    line.codes = {'7', 13};
    tick();
    EXPECT_EQ(window.status, "COM ZAPNUT");
    EXPECT_TRUE(window.explanation.starts_with("COM1: /dev/ttyUSB1\n")) << window.explanation;
    EXPECT_NE(window.explanation.find("Přijato od startu: 2 bajty."), std::string::npos);
    EXPECT_EQ(window.received, "7\r\n");
}
