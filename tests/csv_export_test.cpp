// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export, read back by Python's csv module as a spreadsheet's import reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "csv_export.h"
#include "fake_export_source.h"
#include "temp_dir.h"

namespace {

using inputs::CsvOptions;
using inputs::ExportRange;
using inputs::ExportResult;
using Rows = std::vector<std::vector<std::string>>;

// Exports made-up sample streams with inputs::exportCsv and checks the files through an
// independent reader. An export test fills a FakeExportSource, writes a range of it to a file, has
// readBack run Python over that file and compares the rows with expected ones, written out by hand
// or worked out by a simple loop. This callback goes into each export and always returns true, so
// it never asks for a stop. The last test needs no file and checks the warning about line counts.
bool keepGoing(double) { return true; }

// The rows as Python's csv module reads them.
Rows readBack(const std::string& path) {
    const std::string command = std::string("python3 '") + CSV_READ_BACK + "' " + path;
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << "the CSV module refused it";
    Rows rows;
    // A row starts with one empty field and each \x1f adds another, so two fields take one \x1f
    // and empty fields are kept. A row counts only once its \x1e has come.
    std::vector<std::string> row(1);
    for (const char c : out) {
        if (c == '\x1e') {
            rows.push_back(std::move(row));
            row.assign(1, {});
        } else if (c == '\x1f') {
            row.emplace_back();
        } else {
            row.back() += c;
        }
    }
    return rows;
}

// Local time as UTC, so that the times of day are known.
class CsvExport : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    TempDir folder_;
};

// The form of the seconds column: decimal comma and six digits, with what is below a microsecond
// dropped. 300,000 ns gives 0,000300.
std::string seconds(std::int64_t ns) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld,%06lld", static_cast<long long>(ns / 1'000'000'000),
                  static_cast<long long>(ns % 1'000'000'000 / 1000));
    return text;
}

TEST_F(CsvExport, ReadsBackAsEverySampleWithItsTimesInputsAndText) {
    FakeExportSource source;
    source.value(5);
    source.value(255, 300'000, true);
    source.gap("a\"b; c");
    source.gap("=1+1");
    // The length is given because the string holds a NUL, which would otherwise end it after three
    // bytes.
    source.gap(std::string("\x8a\xe8\x81\x00x", 5), 400'000, true);  // Š č, undefined, NUL
    source.gap("");
    source.value(0, 36'060'000'000'000);  // ten hours later: past midnight
    CsvOptions options;
    options.inputs.names[3] = "Dveře; \"hlavní\"";
    // Flips inputs 0 and 7 in their own columns only; the value column keeps the number as it was.
    // 5 is 00000101 and becomes 10000100, so inputs 2 and 7 read 1; 255 becomes 01111110.
    options.inputs.invert = 0b1000'0001;
    const ExportResult result =
        inputs::exportCsv(source, {0, source.sampleCount()}, options, "průběh.csv", keepGoing);
    ASSERT_EQ(result.outcome, ExportResult::Outcome::Saved) << result.failure;
    EXPECT_EQ(result.lines, 8u);

    const Rows rows = readBack("průběh.csv");
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{
                           "vzorek", "datum", "čas [s]", "čas dne", "hodnota", "vstup 0", "vstup 1",
                           "vstup 2", "vstup 3 (Dveře; \"hlavní\")", "vstup 4", "vstup 5",
                           "vstup 6", "vstup 7", "nejistý čas", "text řádku"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "1.1.2027", "0,000000", "13:59:09,123", "5",
                                                 "0", "0", "1", "0", "0", "0", "0", "1", "", ""}));
    EXPECT_EQ(rows[2],
              (std::vector<std::string>{"1", "1.1.2027", "0,000300", "13:59:09,123", "255", "0",
                                        "1", "1", "1", "1", "1", "1", "0", "ano", ""}));
    const std::vector<std::string> gapTexts{"a\"b; c", "'=1+1", "Šč\uFFFD\u25CBx", ""};
    for (std::size_t i = 0; i < gapTexts.size(); ++i) {
        // Row 0 is the header and rows 1 and 2 are the two values, so gap i is row 3 + i and
        // sample 2 + i.
        const std::vector<std::string>& row = rows[3 + i];
        ASSERT_EQ(row.size(), 15u);
        EXPECT_EQ(row[0], std::to_string(2 + i));
        EXPECT_EQ(row[2], seconds(source.samples()[2 + i].sample.sinceFirstNs));
        // A gap has no value: the value column and the eight input columns stay empty, not 0.
        for (std::size_t field = 4; field < 13; ++field) EXPECT_EQ(row[field], "") << field;
        EXPECT_EQ(row[13], i == 2 ? "ano" : "");
        EXPECT_EQ(row[14], gapTexts[i]);
    }
    EXPECT_EQ(rows[7][1], "2.1.2027");
    EXPECT_EQ(rows[7][2], "36060,001900");
    EXPECT_EQ(rows[7][3], "00:00:09,124");
}

// Each sample as a row, or only where something changes, over ranges of random streams: the
// oracle compares each sample with the one before it.
TEST_F(CsvExport, ChangesOnlyKeepsTheSamplesWhereSomethingChanged) {
    std::srand(29);
    for (int round = 0; round < 40; ++round) {
        FakeExportSource source;
        const int length = 1 + std::rand() % 3000;
        const int changeEvery = 1 + std::rand() % 700;  // from noise to long steady stretches
        std::uint8_t value = 0;
        for (int i = 0; i < length; ++i) {
            if (std::rand() % changeEvery == 0) value = static_cast<std::uint8_t>(std::rand() % 4);
            if (std::rand() % (changeEvery * 3) == 0)
                source.gap("x" + std::to_string(i));
            else
                source.value(value);
        }
        const inputs::SampleIndex from = static_cast<inputs::SampleIndex>(std::rand() % length);
        // May equal from, so empty ranges can occur as well.
        const inputs::SampleIndex to =
            from + static_cast<inputs::SampleIndex>(std::rand() % (length - from + 1));
        CsvOptions options;
        options.changesOnly = true;
        ASSERT_EQ(inputs::exportCsv(source, {from, to}, options, "změny.csv", keepGoing).outcome,
                  ExportResult::Outcome::Saved);
        std::vector<std::string> expected;
        const auto& samples = source.samples();
        for (inputs::SampleIndex k = from; k < to; ++k) {
            const auto& now = samples[k].sample;
            const auto& before = samples[k == 0 ? 0 : k - 1].sample;
            // A gap always counts as a change, and so does the value after it, even if it equals
            // the one before the gap: from 0, the stream 2, 2, gap, 2, 2 keeps samples 0, 2 and 3.
            // The first sample of a range is kept whatever came before it.
            if (k == from || !now.isValue || !before.isValue || now.value != before.value)
                expected.push_back(std::to_string(k));
        }
        std::vector<std::string> written;
        const Rows rows = readBack("změny.csv");
        // Skips the header; the first column holds the index in the whole stream, not in the
        // range.
        for (std::size_t r = 1; r < rows.size(); ++r) written.push_back(rows[r][0]);
        ASSERT_EQ(written, expected) << "round " << round << ", samples " << from << " to " << to;
    }
}

TEST(SpreadsheetWarning, OnlyPastTheLinesASheetOpens) {
    // The limit itself draws no warning; the first count past it does.
    EXPECT_FALSE(inputs::spreadsheetLinesWarning(1'048'576));
    const std::optional<std::string> warning = inputs::spreadsheetLinesWarning(1'048'577);
    ASSERT_TRUE(warning);
    EXPECT_NE(warning->find("1048577"), std::string::npos);
    EXPECT_NE(warning->find("1 048 576"), std::string::npos);
}

}  // namespace
