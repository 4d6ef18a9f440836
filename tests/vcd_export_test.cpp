// SPDX-License-Identifier: GPL-3.0-or-later
// The VCD export, read by sigrok-cli (as PulseView reads it) and compared with the samples: a
// row a time unit, each the state of the last change at or before it, a gap read as 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fake_export_source.h"
#include "temp_dir.h"
#include "vcd_export.h"

namespace {

using Row = std::array<int, 8>;

struct Read {
    std::string channels;  // sigrok's "; Channels" line
    std::vector<Row> rows;
};

Read readWithSigrok(const std::string& path) {
    const std::string command = std::string("sigrok-cli -I vcd -i ") + path + " -O csv";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    Read read;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("; Channels")) read.channels = line;
        if (line.empty() || line[0] < '0' || line[0] > '1') continue;
        Row row{};
        for (std::size_t b = 0; b < 8; ++b) row[b] = line.at(2 * b) - '0';
        read.rows.push_back(row);
    }
    return read;
}

std::string timescaleOf(const std::string& path) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("$timescale")) return line;
    return {};
}

struct Case {
    const char* name;
    std::int64_t stepNs;  // between samples, with a few samples further apart
    std::int64_t unitNs;
    const char* timescale;
};

// The rows sigrok should show: each change at its time in units from the first sample (one
// unit after the change before it when rounding would give it the same time), up to one unit
// past the last sample.
std::vector<Row> expectedRows(const FakeExportSource& source, std::int64_t unit,
                              std::uint8_t invert) {
    std::vector<std::pair<std::int64_t, Row>> changes;
    std::optional<std::pair<bool, int>> before;
    std::int64_t lastTicks = -1;
    for (const auto& [sample, text] : source.samples()) {
        std::int64_t ticks = (sample.sinceFirstNs + unit / 2) / unit;
        const std::pair<bool, int> state{sample.isValue, sample.value};
        if (before == state) {
            lastTicks = std::max(lastTicks, ticks);
            continue;
        }
        if (!changes.empty() && ticks <= changes.back().first) ticks = changes.back().first + 1;
        Row row{};
        for (int b = 0; b < 8; ++b)
            row[b] = sample.isValue ? ((sample.value ^ invert) >> b & 1) : 0;
        changes.emplace_back(ticks, row);
        before = state;
        lastTicks = std::max(lastTicks, ticks);
    }
    std::vector<Row> rows;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const std::int64_t until = c + 1 < changes.size() ? changes[c + 1].first : lastTicks + 1;
        rows.insert(rows.end(), static_cast<std::size_t>(until - changes[c].first),
                    changes[c].second);
    }
    return rows;
}

TEST(VcdExport, SigrokReadsTheInputsAsTheSamplesHaveThem) {
    const Case cases[] = {
        {"a slow loop", 20'000'000, 1'000'000, "$timescale 1 ms $end"},
        {"115200 baud", 390'000, 100'000, "$timescale 100 us $end"},
        {"too close for 100 us", 60'000, 10'000, "$timescale 10 us $end"},
        {"too close for any", 2'000, 10'000, "$timescale 10 us $end"},
    };
    TempDir folder;
    std::srand(1364);
    for (const Case& c : cases) {
        FakeExportSource source;
        std::uint8_t value = 0;
        for (int i = 0; i < 400; ++i) {
            if (std::rand() % 4 == 0) value = static_cast<std::uint8_t>(std::rand());
            const std::int64_t step = c.stepNs * (std::rand() % 20 == 0 ? 7 : 1);
            if (std::rand() % 25 == 0)
                source.gap("slovo", step);
            else
                source.value(value, step);
        }
        inputs::InputNaming naming;
        naming.names[2] = "Čidlo dveří";
        naming.invert = 0b0100'0010;
        const inputs::ExportResult result = inputs::exportVcd(
            source, {0, source.sampleCount()}, naming, "průběh.vcd", [](double) { return true; });
        ASSERT_EQ(result.outcome, inputs::ExportResult::Outcome::Saved) << result.failure;
        EXPECT_EQ(timescaleOf("průběh.vcd"), c.timescale) << c.name;
        const Read read = readWithSigrok("průběh.vcd");
        EXPECT_EQ(read.channels,
                  "; Channels (8/8): vstup_0, vstup_1, vstup_2_Cidlo_dveri, vstup_3, vstup_4, "
                  "vstup_5, vstup_6, vstup_7");
        EXPECT_EQ(read.rows, expectedRows(source, c.unitNs, naming.invert)) << c.name;
    }
}

}  // namespace
