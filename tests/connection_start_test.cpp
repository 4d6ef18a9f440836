// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_start.h"

#include <gtest/gtest.h>

#include "permission_advice.h"
#include "receive_poll.h"
#include "stop_clear_exit.h"

#include "fakes.h"

namespace {

using fakes::OpenCall;

// Drives reading::startConnection, and later the poll and the stop, against a fake line that
// records its calls and a fake window that holds the box texts and takes the status and
// explanation. A test sets the texts, the line's answers or the old state, calls start() and
// compares what was opened, what the window shows and which port the state keeps. StatusTooltip
// carries the same three objects on through polls. GoogleTest builds a new fixture for each test,
// so state carries over only between starts within one test.
struct ConnectionStart : testing::Test {
    fakes::RecordingLine line;
    fakes::RecordingWindow window;
    reading::ReaderState state;

    void start() { reading::startConnection(state, line, window); }
};

TEST_F(ConnectionStart, DefaultTextsOpenPortOneAt1200Baud) {
    start();
    ASSERT_EQ(line.opens.size(), 1u);
    // The boxes give port, baud, parity, data bits, stop bits and buffer size; the 100 before the
    // last is the timeout, which no box sets. Stop bits 0 means one stop bit.
    EXPECT_EQ(line.opens[0], (OpenCall{1, 1200, 0, 8, 0, 100, 1}));
    EXPECT_EQ(window.status, "COM ZAPNUT");
    EXPECT_EQ(state.portNumber, 1);
}

TEST_F(ConnectionStart, ListEntriesGiveTheirLeadingNumbers) {
    window.texts = {"4 COM4", "115200", "3 mark", "5 bits", "1 stop1.5", "10000 buf"};
    start();
    ASSERT_EQ(line.opens.size(), 1u);
    EXPECT_EQ(line.opens[0], (OpenCall{4, 115200, 3, 5, 1, 100, 10000}));
}

// One port text and the port expected from it. PrintTo makes GoogleTest show the case's name
// instead of the struct's raw bytes.
struct PortCase {
    const char* name;
    friend void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }
    const char* text;
    std::int16_t port;  // 0: no open is tried
};

class PortMask : public ConnectionStart, public testing::WithParamInterface<PortCase> {};

// The port is the lowest three bits of the leading number: 9 is binary 1001 and gives 1, -1 has
// all bits set and gives 7, while 8 and -2147483648 have those bits clear and give 0. A text with
// no leading number, such as COM1, counts as 0 too. Port 0 must end as an error without an open.
TEST_P(PortMask, PortIsTheNumberAndSeven) {
    window.texts[0] = GetParam().text;
    start();
    if (GetParam().port == 0) {
        EXPECT_TRUE(line.opens.empty());
        EXPECT_EQ(window.status, "COM CHYBA");
    } else {
        ASSERT_EQ(line.opens.size(), 1u);
        EXPECT_EQ(line.opens[0].port, GetParam().port);
        EXPECT_EQ(window.status, "COM ZAPNUT");
    }
    EXPECT_EQ(state.portNumber, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PortMask,
    testing::Values(PortCase{"nine_is_one", "9", 1}, PortCase{"minus_one_is_seven", "-1", 7},
                    PortCase{"eight_is_none", "8", 0}, PortCase{"zero_is_none", "0 COM0", 0},
                    PortCase{"word_is_none", "COM1", 0}, PortCase{"seven", "7", 7},
                    PortCase{"largest_32_bit", "2147483647", 7},
                    PortCase{"smallest_32_bit", "-2147483648", 0}),
    [](const testing::TestParamInfo<PortCase>& info) { return info.param.name; });

TEST_F(ConnectionStart, AnyNonZeroResultIsSuccess) {
    for (std::int16_t result : {1, -1, 2, -32768, 32767}) {
        line.openResult = result;
        // Cleared each round, since the 1 left by the round before would let the check below pass
        // by itself.
        state.portNumber = 0;
        start();
        EXPECT_EQ(window.status, "COM ZAPNUT") << result;
        EXPECT_EQ(state.portNumber, 1) << result;
    }
}

TEST_F(ConnectionStart, FailedOpenShowsErrorAndResetsPort) {
    // An earlier port, so that the 0 expected below shows a reset and not just the starting value.
    state.portNumber = 3;
    line.openResult = 0;
    start();
    EXPECT_EQ(line.opens.size(), 1u);
    EXPECT_EQ(window.status, "COM CHYBA");
    EXPECT_EQ(state.portNumber, 0);
}

// A start does not close what an earlier one opened: port 2 is opened with no close of port 1, and
// the state then remembers port 2 alone.
TEST_F(ConnectionStart, SecondStartOpensAgainWithoutClosing) {
    start();
    window.texts[0] = "2 COM2";
    start();
    EXPECT_EQ(line.opens.size(), 2u);
    EXPECT_TRUE(line.closes.empty());
    EXPECT_EQ(state.portNumber, 2);
}

struct WidthCase {
    const char* name;
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
    // Index into window.texts: 0 port, 1 baud, 2 parity, 3 data bits, 4 stop bits, 5 buffer size.
    std::size_t box;
    const char* text;
};

class TooWide : public ConnectionStart, public testing::WithParamInterface<WidthCase> {};

// A number that does not fit its width is never passed on wrapped: the start fails instead.
TEST_P(TooWide, FailsWithoutCallingOpen) {
    state.portNumber = 1;
    window.texts[GetParam().box] = GetParam().text;
    start();
    EXPECT_TRUE(line.opens.empty());
    EXPECT_EQ(window.status, "COM CHYBA");
    EXPECT_EQ(state.portNumber, 0);
}

// Port and baud must fit 32 bits, the other four 16, so 32768 is already one too many for the
// parity. 1e5 is read with its exponent, as 100000. In -1D400 the D must count as an exponent
// letter too: read as plain -1 it would fit, and the open would be called.
INSTANTIATE_TEST_SUITE_P(Texts, TooWide,
                         testing::Values(WidthCase{"port_beyond_32_bit", 0, "2147483648"},
                                         WidthCase{"port_infinite", 0, "1e400"},
                                         WidthCase{"baud_beyond_32_bit", 1, "2147483648"},
                                         WidthCase{"baud_below_32_bit", 1, "-2147483649"},
                                         WidthCase{"parity_beyond_16_bit", 2, "32768"},
                                         WidthCase{"data_bits_below_16_bit", 3, "-32769"},
                                         WidthCase{"stop_bits_exponent", 4, "1e5"},
                                         WidthCase{"buffer_infinite", 5, "-1D400"}),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                             return info.param.name;
                         });

// The counterpart of TooWide: the limits themselves still pass, with no check that such a parity
// or a negative number of data bits makes sense for a line.
TEST_F(ConnectionStart, WidestFittingValuesArePassedAsTheyAre) {
    window.texts = {"1", "2147483647", "32767", "-32768", "32767", "-32768"};
    start();
    ASSERT_EQ(line.opens.size(), 1u);
    EXPECT_EQ(line.opens[0], (OpenCall{1, 2147483647, 32767, -32768, 32767, 100, -32768}));
}

}  // namespace

// With a library that says why: the reason beside the status and on standard error. What to do
// about a port the user may not open is the system's own advice (a group on Linux, the
// administrator on Windows).
TEST_F(ConnectionStart, FailedStartExplainsWhyInCzech) {
    using reading::LineFailure;
    const struct {
        LineFailure failure;
        std::string says;
    } rows[] = {
        {LineFailure::NoDevice, "COM1 (/dev/ttyUSB0): zařízení nebylo nalezeno"},
        {LineFailure::NoPermission, "COM1 (/dev/ttyUSB0): k zařízení nemáte přístup. " +
                                        reading::permissionAdvice("/dev/ttyUSB0")},
        {LineFailure::Busy, "port používá jiný program"},
        {LineFailure::NotASerialPort, "toto není sériový port"},
        {LineFailure::SettingRefused, "odmítla nastavení"},
        {LineFailure::RateRefused, "rychlost 1200 Bd linka neumí"},
        {LineFailure::SystemError, "nepodařilo otevřít"},
        {LineFailure::Console, "systémová konzole, ne sériová linka"},
        {LineFailure::Ended, "čtení samo neobnoví"},
        {LineFailure::NoAnswer,
         "se do několika sekund neozvalo, port se proto neotevřel. U portu "
         "Bluetooth zapněte zařízení"},
    };
    line.openResult = 0;
    line.devices[1] = "/dev/ttyUSB0";
    for (const auto& row : rows) {
        line.failure = row.failure;
        // Capturing starts anew each round because GetCapturedStderr ends it. The text is compared
        // whole, so a failed start may print its message only once.
        testing::internal::CaptureStderr();
        start();
        const std::string stderrLine = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window.status, "COM CHYBA");
        EXPECT_NE(window.explanation.find(row.says), std::string::npos) << window.explanation;
        EXPECT_EQ(stderrLine, "cd4021-reader: " + window.explanation + "\n");
    }
}

TEST_F(ConnectionStart, SuccessNamesThePortAndItsSettingsAndALibraryThatCantTellSaysWhy) {
    line.devices[1] = "/dev/ttyUSB0";
    start();
    EXPECT_EQ(window.explanation,
              "COM1: /dev/ttyUSB0\n1200 Bd, 8 datových bitů, bez parity, 1 stop bit\n"
              "Přijato od startu: 0 bajtů.");

    // The same fixture goes on with a failing line: this start must replace the explanation of the
    // open before it with an empty one, while the status still reports the error.
    line.devices.clear();  // neither the device nor the reason is known
    line.openResult = 0;
    testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(window.status, "COM CHYBA");
    EXPECT_EQ(window.explanation, "");
}

// What the port is, in words the user knows it by, and who else has it open.
TEST_F(ConnectionStart, TheOpenPortIsNamedAsTheUserKnowsIt) {
    using Kind = reading::DeviceIdentity::Kind;
    // A USB adapter shows its own name, or a general word when that is empty; Other adds nothing
    // after the device path.
    const struct {
        reading::DeviceIdentity identity;
        const char* firstLine;
    } rows[] = {
        {{Kind::Usb, "FT232R USB UART (FTDI)"}, "COM1: /dev/ttyUSB0 – FT232R USB UART (FTDI)"},
        {{Kind::Usb, ""}, "COM1: /dev/ttyUSB0 – USB adaptér"},
        {{Kind::BuiltIn, ""}, "COM1: /dev/ttyUSB0 – port počítače"},
        {{Kind::Other, ""}, "COM1: /dev/ttyUSB0"},
        {{Kind::Bluetooth, ""}, "COM1: /dev/ttyUSB0 – port Bluetooth, ne kabel"},
        {{Kind::Management, ""},
         "COM1: /dev/ttyUSB0 – port vzdálené správy počítače (Intel AMT), ne kabel"},
    };
    line.devices[1] = "/dev/ttyUSB0";
    for (const auto& row : rows) {
        line.identities[1] = row.identity;
        start();
        EXPECT_EQ(window.explanation.substr(0, window.explanation.find('\n')), row.firstLine);
    }

    // The open succeeds here, so the holder is an added remark and not the reason of a failure.
    line.holder = reading::PortHolder{4321, "cat"};
    start();
    EXPECT_NE(window.explanation.find("Port má otevřený i program „cat“ (PID 4321)"),
              std::string::npos)
        << window.explanation;
}

TEST_F(ConnectionStart, AHolderIsLookedForOnlyWhereADeviceIs) {
    using Kind = reading::DeviceIdentity::Kind;
    line.openResult = 0;
    line.failure = reading::LineFailure::NoDevice;
    // Either there is no device path, or the path is known but its device is absent. No program
    // can hold such a port, so the lookup count must still be 0 after both failed starts.
    for (const auto& [device, kind] :
         {std::pair{"", Kind::NoDevice}, {"/dev/ttyUSB7", Kind::Absent}}) {
        line.devices[1] = device;
        line.identities[1] = {kind, ""};
        testing::internal::CaptureStderr();
        start();
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(line.holderLookups, 0);
}

TEST_F(ConnectionStart, APortThatAnotherProgramHoldsNamesIt) {
    line.openResult = 0;
    line.failure = reading::LineFailure::Busy;
    line.devices[1] = "/dev/ttyUSB0";
    line.holder = reading::PortHolder{1234, "minicom"};
    testing::internal::CaptureStderr();
    start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.explanation,
              "COM1 (/dev/ttyUSB0): port používá jiný program. Zavřete ho a zkuste to znovu. "
              "Drží ho program „minicom“ (PID 1234).");
}

// What the user typed is quoted back, not the port number it was read as.
TEST_F(ConnectionStart, ASettingThatGivesNoPortQuotesWhatWasTyped) {
    // A port text that gives no port has one message, even 1e400, which is too large for any port;
    // the other boxes name their item instead. 1e10 is past the 32-bit limit 2147483647, and 99999
    // past the 16-bit limit 32767.
    const struct {
        std::size_t box;
        const char* text;
        const char* says;
    } rows[] = {
        {0, "8", "„8“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."},
        {0, "COM3", "„COM3“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."},
        {0, "0 COM0", "„0 COM0“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."},
        {0, "1e400", "„1e400“ nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7."},
        {1, "1e10", "„1e10“ je příliš velké číslo pro položku rychlost v baudech."},
        {5, "99999 buf", "„99999 buf“ je příliš velké číslo pro položku vyrovnávací paměť."},
    };
    for (const auto& row : rows) {
        // Default texts again, so that the bad text of the row before can't be the one complained
        // of.
        window.texts = fakes::RecordingWindow().texts;
        window.texts[row.box] = row.text;
        testing::internal::CaptureStderr();
        start();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "cd4021-reader: " + std::string(row.says) + "\n");
        EXPECT_TRUE(line.opens.empty());
        EXPECT_EQ(window.explanation, row.says);
    }
}

// While the port is open, the status tooltip counts what has come and, after some silence,
// says what to check; the poll's count is its clock.
struct StatusTooltip : ConnectionStart {
    void poll(int times = 1) {
        for (int i = 0; i < times; ++i) reading::pollReceived(state, line, window);
    }
    // Looks for a fragment of the hint's wording; if that wording changes, this must follow, or
    // the checks for no hint would pass whatever is shown.
    bool hints() const { return window.explanation.find("nic nepřišlo") != std::string::npos; }
};

TEST_F(StatusTooltip, CountsTheBytesAndHintsOnlyAfterSilence) {
    line.devices[1] = "/dev/ttyUSB0";
    start();
    // Stops one poll short of the limit, so the single poll further down is the one that must
    // bring the hint.
    poll(reading::kSilentPollsBeforeHint - 1);
    EXPECT_FALSE(hints());
    EXPECT_EQ(line.holderLookups, 1) << "at the start only";
    line.holder = reading::PortHolder{99, "cat"};
    poll();
    EXPECT_TRUE(hints()) << window.explanation;
    EXPECT_NE(window.explanation.find("„cat“ (PID 99)"), std::string::npos)
        << "looked for again when nothing comes";
    poll(1000);
    EXPECT_EQ(line.holderLookups, 2) << "once, not at every silent poll";

    line.holder.reset();
    // Five bytes: carriage return and line feed count like the digits. Their arrival also ends the
    // hint.
    line.codes = {'1', '3', '7', 13, 10};
    poll();
    EXPECT_FALSE(hints());
    EXPECT_NE(window.explanation.find("Přijato od startu: 5 bajtů."), std::string::npos)
        << "every byte, the line feed that is not shown too";
    line.codes = {'2', 13};
    poll();
    EXPECT_NE(window.explanation.find("Přijato od startu: 7 bajtů."), std::string::npos);
    // The silence is counted anew from the last bytes, so a full run of empty polls brings the
    // hint back.
    poll(reading::kSilentPollsBeforeHint);
    EXPECT_TRUE(hints()) << "silent again";
}

TEST_F(StatusTooltip, AStopClearsItForGood) {
    start();
    reading::stopReading(state, line, window);
    // Twice the limit, so a silence count still running after the stop would show itself.
    poll(2 * reading::kSilentPollsBeforeHint);
    EXPECT_EQ(window.explanation, "");
    line.openResult = 0;
    testing::internal::CaptureStderr();
    start();  // a failed start says nothing of an earlier open
    testing::internal::GetCapturedStderr();
    poll(2 * reading::kSilentPollsBeforeHint);
    EXPECT_FALSE(hints());
}
