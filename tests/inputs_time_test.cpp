// SPDX-License-Identifier: GPL-3.0-or-later
// The samples' times: ticks' stamps back-dated by the bytes that followed each line, the
// time-of-day anchors, late ticks, the reception's events, and the searches by time.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "received_hold.h"
#include "temp_dir.h"

namespace {

using inputs::SampleIndex;
using reading::ReceptionEvent;
using reading::TickStamp;

// Feeds a hold with made-up ticks on two invented clocks and checks the times, events and searches
// its model derives from them. A test starts reception at a baud rate, then for each tick appends
// the converted text and ends the tick with a stamp and the number of raw bytes. Samples get their
// times from that stamp and count, so the append has to come before the end of its tick. Times are
// in nanoseconds, and expectations are mostly written as milliseconds after the start.
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kStart = 5'000 * kMs;             // the monotonic clock at the start
constexpr std::int64_t kWall = 1'767'225'600'000 * kMs;  // and the wall clock

// Keeps the two clocks in step: 100 ms after kStart the wall clock reads kWall plus 100 ms. A test
// of a clock jump has to build its stamp by hand.
TickStamp at(std::int64_t monotonicNs) { return {monotonicNs, kWall + monotonicNs - kStart}; }

class InputsTimeTest : public ::testing::Test {
protected:
    InputsTimeTest() : hold((dir.path() / "cache").string()) {}
    // The remaining arguments mean no parity, 8 data bits and one stop bit, ten bits a byte with
    // the start bit.
    void start(std::int32_t baud, std::int64_t monotonicNs = kStart) {
        hold.receptionChanged(
            {ReceptionEvent::Kind::Started, at(monotonicNs), reading::byteTimeNs(baud, 0, 8, 0)});
    }
    // A tick's drain: `raw` as read from the line, appended as the poll does (CR as CR LF, LF
    // dropped), ending at `monotonicNs`.
    void tick(std::string_view raw, std::int64_t monotonicNs) {
        std::string text;
        for (const char c : raw) {
            if (c == '\r')
                text += "\r\n";
            else if (c != '\n')
                text += c;
        }
        hold.append(text);
        // The count is of the raw bytes, not of the text appended, since a dropped LF also took
        // its time on the line: "1\r2" is 3 bytes here but 4 characters of text.
        hold.tickEnded(at(monotonicNs), raw.size());
    }
    std::int64_t monotonicOf(SampleIndex k) const {
        const auto time = hold.inputs().timeOf(k);
        EXPECT_TRUE(time) << k;
        const auto origin = hold.inputs().sinceFirstNs(0);
        return time ? time->sinceFirstNs - *origin : 0;
    }

    // Declared before the hold, whose files lie in it: it is made first and removed last.
    TempDir dir;
    hold::ReceivedHold hold;
};

// The length of expectedMs is also the number of samples that must have a time.
struct BackDating {
    const char* name;
    std::int32_t baud;
    std::vector<std::pair<const char*, std::int64_t>> ticks;  // bytes, ms after the start
    std::vector<double> expectedMs;  // each sample's time, ms after the start
};

// In the case of three lines, 9 bytes follow the first CR, 5 the second and 2 the third, the
// unfinished "4" included. In the last case 28 bytes follow the first CR, 233 ms at 1200 Bd, which
// would put it before the tick at 100 ms, so it is held at 100; the seventh line has 10 bytes
// after it and comes to about 116.7 ms.
TEST_F(InputsTimeTest, EachLineIsItsTicksStampLessTheBytesThatFollowedItsCr) {
    // A byte at 8N1 is ten bits: 1.0417 ms at 9600 Bd, 86.8 us at 115200, 8.333 ms at 1200.
    const BackDating cases[] = {
        {"one line, its LF after the CR", 9600, {{"12\r\n", 100}}, {100 - 1.0417}},
        {"one line, CR only", 9600, {{"12\r", 100}}, {100}},
        {"three lines and the start of a fourth",
         9600,
         {{"1\r\n22\r\n3\r\n4", 100}},
         {100 - 9 * 1.0417, 100 - 5 * 1.0417, 100 - 2 * 1.0417}},
        {"at 115200 Bd", 115200, {{"200\r\n201\r\n", 100}}, {100 - 6 * 0.0868, 100 - 0.0868}},
        {"a line split across two ticks", 9600, {{"12", 100}, {"3\r\n", 200}}, {200 - 1.0417}},
        {"a tick with no CR, then one",
         9600,
         {{"7", 100}, {"", 200}, {"\r\n", 300}},
         {300 - 1.0417}},
        // 30 bytes at 1200 Bd take 250 ms, more than the tick: never before the tick before.
        {"more bytes than a tick holds",
         1200,
         {{"", 100}, {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n0\r\n", 200}},
         {100, 100, 100, 100, 100, 100, 200 - 10 * 8.3333, 200 - 7 * 8.3333, 200 - 4 * 8.3333,
          200 - 1 * 8.3333}},
    };
    for (const BackDating& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one hold and each starts at kStart again, so the samples and times of
        // the case before must go first.
        hold.clear();
        start(c.baud);
        for (const auto& [bytes, ms] : c.ticks) tick(bytes, kStart + ms * kMs);
        ASSERT_EQ(hold.inputs().stampedCount(), c.expectedMs.size());
        for (std::size_t k = 0; k < c.expectedMs.size(); ++k) {
            const auto time = hold.inputs().timeOf(k);
            ASSERT_TRUE(time);
            // sinceFirstNs counts from the first sample, not from the start, so the first expected
            // time is taken off; the wall clock is compared directly. The tolerance of 10 us
            // covers the rounded byte times in the table.
            const std::int64_t first = static_cast<std::int64_t>(c.expectedMs[0] * kMs);
            EXPECT_NEAR(time->sinceFirstNs, (c.expectedMs[k] * kMs) - first, 0.01 * kMs) << k;
            EXPECT_NEAR(time->wallClockNs - kWall, c.expectedMs[k] * kMs, 0.01 * kMs) << k;
            EXPECT_FALSE(time->uncertain);
        }
    }
}

TEST_F(InputsTimeTest, ALateTickMarksItsSamplesUncertainAndAWallClockJumpReanchors) {
    start(115200);
    tick("1\r\n", kStart + 100 * kMs);
    tick("2\r\n", kStart + 200 * kMs);
    tick("3\r\n", kStart + 2'500 * kMs);  // a save held the timer up
    // The wall clock set five seconds on: the time of day follows it, the monotonic time not.
    hold.tickEnded({kStart + 2'600 * kMs, kWall + 7'600 * kMs}, 0);
    hold.append("4\r\n");
    // Five seconds ahead of what at() would give, as in the tick before, so this is the new time
    // of day going on and not a second jump.
    hold.tickEnded({kStart + 2'700 * kMs, kWall + 7'700 * kMs}, 3);
    EXPECT_FALSE(hold.inputs().timeOf(1)->uncertain);
    EXPECT_TRUE(hold.inputs().timeOf(2)->uncertain);
    EXPECT_FALSE(hold.inputs().timeOf(3)->uncertain);
    EXPECT_NEAR(hold.inputs().timeOf(3)->wallClockNs - kWall, 7'700 * kMs, kMs);
    // The sample before the jump keeps the time of day it was received at.
    EXPECT_NEAR(hold.inputs().timeOf(2)->wallClockNs - kWall, 2'500 * kMs, kMs);
    EXPECT_NEAR(hold.inputs().timeOf(3)->sinceFirstNs, 2'600 * kMs, kMs);
    const auto& events = hold.inputs().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, inputs::Event::Kind::Start);
    EXPECT_EQ(events[1].kind, inputs::Event::Kind::ClockJump);
    // The jump came in a tick without samples, so it is placed at the next one to arrive.
    EXPECT_EQ(events[1].at, 3u);
}

TEST_F(InputsTimeTest, StartsStopsAndALostDeviceAreEventsAtTheSampleThatFollows) {
    start(9600);
    tick("1\r\n2\r\n", kStart + 100 * kMs);
    hold.receptionChanged({ReceptionEvent::Kind::DeviceLost, at(kStart + 150 * kMs), 0});
    hold.receptionChanged({ReceptionEvent::Kind::Stopped, at(kStart + 170 * kMs), 0});
    // Almost ten seconds pass between the ticks around this start, far longer than the usual
    // tenth.
    start(9600, kStart + 10'000 * kMs);
    tick("3\r\n", kStart + 10'100 * kMs);
    hold.receptionChanged({ReceptionEvent::Kind::Stopped, at(kStart + 10'200 * kMs), 0});
    using Kind = inputs::Event::Kind;
    std::vector<std::pair<Kind, SampleIndex>> seen;
    for (const auto& event : hold.inputs().events()) seen.emplace_back(event.kind, event.at);
    // Five notices give four events: the device is lost after samples 0 and 1, so that loss and
    // the new start both lie at sample 2.
    const std::vector<std::pair<Kind, SampleIndex>> expected = {
        {Kind::Start, 0}, {Kind::DeviceLost, 2}, {Kind::Start, 2}, {Kind::Stop, 3}};
    EXPECT_EQ(seen, expected) << "a stop after a lost device ends nothing more";
    EXPECT_FALSE(hold.inputs().timeOf(2)->uncertain) << "a start is no late tick";
    hold.clear();
    EXPECT_TRUE(hold.inputs().events().empty());
    EXPECT_FALSE(hold.inputs().timeOf(0));
}

TEST_F(InputsTimeTest, TheFirstSampleAtATimeIsTheInverseOfTheTimeOfASample) {
    std::mt19937_64 random(29);
    start(19200);
    std::int64_t now = kStart;
    for (int t = 0; t < 3000; ++t) {
        // Ticks are 95 to 104 ms apart, and about one in fifty is 400 ms later still.
        now += (95 + static_cast<std::int64_t>(random() % 10)) * kMs;
        if (random() % 50 == 0) now += 400 * kMs;  // late
        std::string raw;
        for (int lines = static_cast<int>(random() % 6); lines > 0; --lines)
            raw += std::to_string(random() % 256) + "\r\n";
        // An unfinished digit joins the next line that arrives, so some lines span ticks and some,
        // such as "1234", are gaps that still have a time.
        if (random() % 3 == 0) raw += "1";
        tick(raw, now);
    }
    const inputs::InputsModel& model = hold.inputs();
    const SampleIndex n = model.stampedCount();
    ASSERT_GT(n, 5000u);
    std::vector<std::int64_t> times;
    for (SampleIndex k = 0; k < n; ++k) times.push_back(model.timeOf(k)->sinceFirstNs);
    EXPECT_EQ(times.front(), 0);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    std::vector<std::int64_t> asked;
    // The questions run from half a millisecond before the first sample to half a millisecond
    // after the last, so both ends are tried: 0 is expected before the first and n after the last.
    for (int q = 0; q < 500; ++q)
        asked.push_back(static_cast<std::int64_t>(random() % (times.back() + kMs)) - kMs / 2);
    std::sort(asked.begin(), asked.end());
    std::vector<SampleIndex> each(asked.size());
    model.firstAtOrAfterEach(asked, each);
    for (std::size_t q = 0; q < asked.size(); ++q) {
        const auto expected = static_cast<SampleIndex>(
            std::lower_bound(times.begin(), times.end(), asked[q]) - times.begin());
        EXPECT_EQ(model.firstAtOrAfter(asked[q]), expected) << asked[q];
        EXPECT_EQ(each[q], expected) << asked[q];
    }
}

TEST_F(InputsTimeTest, ThePeriodIsTheMedianIntervalOfRecentValueLines) {
    start(9600);
    EXPECT_FALSE(hold.inputs().periodEstimateNs());
    // Every tenth line is no value, so of nine intervals between value lines eight are 200 ms and
    // one is 400. The median stays at 200, where a mean would give about 222. The temporary string
    // lives until the call returns, so the pointer into it stays valid.
    for (int t = 1; t <= 600; ++t)
        tick(t % 10 == 0 ? "ahoj\r\n" : (std::to_string(t % 256) + "\r\n").c_str(),
             kStart + t * 200 * kMs);
    ASSERT_TRUE(hold.inputs().periodEstimateNs());
    EXPECT_NEAR(*hold.inputs().periodEstimateNs(), 200 * kMs, kMs);
}

// The last argument is a code, not a count: 0, 1 and 2 stand for 1, 1.5 and 2 stop bits. A parity
// other than 0 adds one bit. The result is cut to whole nanoseconds, 10 bits at 9600 Bd being
// 1,041,666.67, and a rate of 0 gives 0 instead of a division by it.
TEST(ByteTime, CountsTheStartParityAndStopBitsAtTheBaudRate) {
    EXPECT_EQ(reading::byteTimeNs(9600, 0, 8, 0), 1'041'666);
    EXPECT_EQ(reading::byteTimeNs(9600, 2, 7, 2), 1'145'833);  // 1 + 7 + 1 + 2 bits
    EXPECT_EQ(reading::byteTimeNs(1200, 1, 8, 1), 9'583'333);  // 1 + 8 + 1 + 1.5 bits
    EXPECT_EQ(reading::byteTimeNs(0, 0, 8, 0), 0);
}

}  // namespace
