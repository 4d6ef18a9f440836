// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' model over a real hold (its text in a cache folder of its own), against brute
// force, for streams made by hand and at random, appended in pieces that split lines.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "inputs_oracle.h"
#include "inputs_streams.h"
#include "received_hold.h"
#include "temp_dir.h"

namespace {

using inputs::Sample;
using inputs::SampleIndex;

struct LineTextCase {
    const char* text;
    int value;  // -1: no value
};

TEST(ValueRule, ATrimmedLineOfOneToThreeDigitsUpTo255IsAValue) {
    const LineTextCase cases[] = {
        {"0", 0},     {"7", 7},     {"255", 255},         {"256", -1},
        {"007", 7},   {"0000", -1}, {" 12\t", 12},        {"\t \t9  ", 9},
        {"", -1},     {"  ", -1},   {"1 2", -1},          {"12a", -1},
        {"+5", -1},   {"-0", -1},   {"5.0", -1},          {"999", -1},
        {"1000", -1}, {"12\r", -1}, {"\x31\x32\x00", -1}, {"١", -1},
    };
    for (const auto& c : cases) {
        const std::string_view text =
            std::string_view(c.text) == "\x31\x32\x00" ? std::string_view("12\0", 3) : c.text;
        const auto value = inputs::valueOfLine(text);
        if (c.value < 0)
            EXPECT_FALSE(value) << '"' << c.text << '"';
        else
            EXPECT_EQ(value, std::optional<std::uint8_t>(c.value)) << '"' << c.text << '"';
    }
}

// Appends `text` to `hold` in pieces of random size, a tick's end after some of them.
void appendInPieces(hold::ReceivedHold& hold, std::string_view text, std::mt19937_64& random) {
    std::int64_t ns = 1'000'000'000;
    while (!text.empty()) {
        const std::size_t piece = std::min<std::size_t>(text.size(), 1 + random() % 9000);
        hold.append(text.substr(0, piece));
        text.remove_prefix(piece);
        if (random() % 2) hold.tickEnded({ns += 100'000'000, ns}, piece);
    }
}

struct StreamCase {
    const char* name;
    std::function<std::string(std::mt19937_64&)> make;
    int queries;
};

class InputsModelTest : public ::testing::Test {
protected:
    TempDir dir;
    std::mt19937_64 random{29};
};

TEST_F(InputsModelTest, AnswersAsBruteForceDoesForStreamsSplitAcrossAppends) {
    const StreamCase cases[] = {
        {"nothing", [](auto&) { return std::string(); }, 5},
        {"one line without its end", [](auto&) { return std::string("12"); }, 5},
        {"one value", [](auto&) { return std::string("12\r\n"); }, 5},
        {"a line broken in its break", [](auto&) { return std::string("3\r\n\r\n5\r"); }, 5},
        {"mixed, short", [](auto& r) { return streams::mixed(r, 200); }, 200},
        {"mixed", [](auto& r) { return streams::mixed(r, 40'000); }, 150},
        {"random values",
         [](auto& r) {
             std::string text;
             for (int i = 0; i < 50'000; ++i) text += streams::valueLine(r);
             return text;
         },
         150},
        {"255 and 0 flips", [](auto& r) { return streams::flips(r, 30'000); }, 150},
        {"switches, past three levels", [](auto& r) { return streams::switches(r, 1'100'000); },
         40},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        hold::ReceivedHold hold((dir.path() / "cache").string());
        appendInPieces(hold, c.make(random), random);
        const std::vector<Sample> samples = oracle::samplesOf(hold.lines());
        EXPECT_EQ(oracle::check(hold.inputs(), samples, random, c.queries), "");
    }
}

TEST_F(InputsModelTest, AClearInTheMiddleStartsAgainFromNothing) {
    hold::ReceivedHold hold((dir.path() / "cache").string());
    appendInPieces(hold, streams::mixed(random, 30'000) + "12", random);
    hold.clear();
    EXPECT_EQ(hold.inputs().sampleCount(), 0u);
    EXPECT_EQ(hold.inputs().counts(0, 1), inputs::Counts{});
    // The half line before the clear is gone with it: "3" begins a line again.
    appendInPieces(hold, "3\r\n" + streams::flips(random, 5000), random);
    const std::vector<Sample> samples = oracle::samplesOf(hold.lines());
    ASSERT_EQ(samples.front(), (Sample{true, 3}));
    EXPECT_EQ(oracle::check(hold.inputs(), samples, random, 100), "");
}

// Runs of samples read on from one another (and jumping back, and past the end) give what
// brute force and the times one at a time give: across the 512-byte pieces of long lines, gaps,
// the index's marks, a second Start, a clock jump, the samples not yet stamped, the newest ones
// not yet in the summary, and a clear under the reader's feet.
TEST_F(InputsModelTest, RunsOfSamplesReadOnGiveWhatOneAtATimeGives) {
    hold::ReceivedHold hold((dir.path() / "cache").string());
    std::int64_t ns = 1'000'000'000, wallClock = 1'798'811'949'000'000'000;
    const auto feed = [&](const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min<std::size_t>(text.size() - at, 1 + random() % 9000);
            hold.append(std::string_view(text).substr(at, piece));
            at += piece;
            ns += 100'000'000;
            if (random() % 3) hold.tickEnded({ns, wallClock + ns}, piece);
        }
    };
    const auto start = [&] {
        hold.receptionChanged({reading::ReceptionEvent::Kind::Started,
                               {ns, wallClock + ns},
                               reading::byteTimeNs(115200, 0, 8, 0)});
    };
    const auto check = [&](inputs::SampleReader& reader, int reads) {
        const inputs::InputsModel& model = hold.inputs();
        const std::vector<Sample> want = oracle::samplesOf(hold.lines());
        const SampleIndex n = want.size();
        ASSERT_EQ(model.sampleCount(), n);
        std::vector<Sample> samples;
        std::vector<inputs::SampleTime> times;
        SampleIndex from = 0;
        for (int r = 0; r < reads; ++r) {
            // On from the last read mostly; else anywhere, the last samples or past the end.
            if (r % 4 == 3)
                from = random() % 5 == 0 ? n - std::min<SampleIndex>(n, 7) : random() % (n + 3);
            const std::size_t length = 1 + random() % (random() % 4 == 0 ? 3000 : 40);
            samples.assign(length, Sample{true, 99});
            times.assign(length, inputs::SampleTime{1, 1, true});
            const std::size_t read = r % 5 == 4 ? model.readSamples(from, samples, times)
                                                : reader.read(from, samples, times);
            ASSERT_EQ(read, from < n ? std::min<SampleIndex>(length, n - from) : 0) << from;
            for (std::size_t i = 0; i < length; ++i) {
                const SampleIndex k = from + i;
                ASSERT_EQ(samples[i], k < n ? want[k] : Sample{}) << "sample " << k;
                ASSERT_EQ(times[i], model.timeOf(k).value_or(inputs::SampleTime{})) << "time " << k;
            }
            from += length;
        }
    };
    inputs::SampleReader reader(hold.inputs());
    start();
    feed(streams::mixed(random, 20'000));
    wallClock += 5'000'000'000;  // the wall clock set on: re-anchored
    feed(streams::mixed(random, 10'000) + std::string(1500, 'w') + "\r\n");
    hold.receptionChanged({reading::ReceptionEvent::Kind::Stopped, {ns, wallClock + ns}, 0});
    ns += 60'000'000'000;
    start();
    feed(streams::mixed(random, 10'000));
    hold.append("7\r\nslovo\r\n8\r\n" + std::string(1300, '5'));  // in no tick yet
    ASSERT_LT(hold.inputs().stampedCount(), hold.inputs().sampleCount());
    check(reader, 3000);
    // Cleared where the reader stands, then filled again: it reads the new text.
    constexpr SampleIndex at = 5000;
    std::vector<Sample> one(1);
    reader.read(at - 1, one);
    hold.clear();
    feed(streams::mixed(random, 15'000));
    std::vector<Sample> after(3);
    reader.read(at, after);
    const std::vector<Sample> want = oracle::samplesOf(hold.lines());
    EXPECT_EQ(after, std::vector<Sample>(want.begin() + at, want.begin() + at + 3));
    check(reader, 1500);
}

TEST_F(InputsModelTest, HeldInMemoryWithoutACacheFolderItAnswersTheSame) {
    hold::ReceivedHold hold("");
    appendInPieces(hold, streams::mixed(random, 20'000), random);
    EXPECT_EQ(oracle::check(hold.inputs(), oracle::samplesOf(hold.lines()), random, 100), "");
}

TEST_F(InputsModelTest, TheSummariesGoToTheCacheFolderAndAreSmall) {
    hold::ReceivedHold hold((dir.path() / "cache").string());
    std::string text;
    for (int i = 0; i < 2'000'000; ++i) text += streams::valueLine(random);
    for (std::size_t at = 0; at < text.size(); at += 65536)
        hold.append(std::string_view(text).substr(at, 65536));
    const auto footprint = hold.inputs().footprint();
    EXPECT_GT(footprint.storedBytes, 0.15 * 2'000'000);
    EXPECT_LT(footprint.storedBytes + footprint.memoryBytes, 0.2 * 2'000'000 + (2u << 20));
    hold.clear();
    EXPECT_EQ(hold.inputs().footprint().storedBytes, 0u);
}

}  // namespace
