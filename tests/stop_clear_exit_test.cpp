// SPDX-License-Identifier: GPL-3.0-or-later
#include "stop_clear_exit.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

struct StopClearExit : testing::Test {
    fakes::RecordingLine line;
    fakes::RecordingWindow window;
    reading::ReaderState state{4};
};

TEST_F(StopClearExit, ExitClosesThePortThenEndsTheProgram) {
    std::vector<std::int16_t> closedBeforeTheEnd;
    window.onEndProgram = [&] { closedBeforeTheEnd = line.closes; };
    reading::exitProgram(state, line, window);
    EXPECT_EQ(closedBeforeTheEnd, std::vector<std::int16_t>{4});
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{4});
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(window.status, "COM VYPNUT");  // nothing is shown on the way out
}

TEST_F(StopClearExit, StopTakesWhatHasArrivedBeforeItCloses) {
    line.codes = {'1', '3', 13, 10, '7'};
    reading::stopReading(state, line, window);
    EXPECT_EQ(window.received, "13\r\n7");
    EXPECT_TRUE(line.codes.empty());
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{4});
    EXPECT_EQ(window.status, "COM VYPNUT");
}

// The window stops the reading itself when what Stop takes in fills the text: the port is
// closed once, what the window said of it stays, and a further Stop closes again.
TEST_F(StopClearExit, StopWhoseBytesFillTheTextLeavesTheWindowsStopAsItWas) {
    state.reception.active = true;
    line.codes = {'1'};
    window.onAppend = [&] {
        reading::closeReading(state, line, window);
        window.explainStatus("full");
    };
    reading::stopReading(state, line, window);
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{4});
    EXPECT_EQ(window.status, "COM VYPNUT");
    EXPECT_EQ(window.explanation, "full");

    reading::stopReading(state, line, window);
    EXPECT_EQ(line.closes, (std::vector<std::int16_t>{4, 4}));
    EXPECT_EQ(window.explanation, "");
}

TEST_F(StopClearExit, WindowClosingOnlyClosesThePort) {
    reading::windowClosing(state, line);
    EXPECT_EQ(line.closes, std::vector<std::int16_t>{4});
    EXPECT_EQ(window.ends, 0);
}

TEST_F(StopClearExit, ClearLeavesPortAndStatusAlone) {
    window.received = "1\r\n";
    window.status = "COM ZAPNUT";
    reading::clearText(window);
    EXPECT_EQ(window.received, "");
    EXPECT_EQ(window.status, "COM ZAPNUT");
    EXPECT_TRUE(line.closes.empty());
    EXPECT_EQ(state.portNumber, 4);
}

}  // namespace
