// SPDX-License-Identifier: GPL-3.0-or-later
// An export is under its name whole or not at all: a cancel, a failure at any point (the file
// can't be made, a write fails part way, the rename is refused) leaves nothing half-written, and
// what had the name before keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "csv_export.h"
#include "fake_export_source.h"
#include "file_path.h"
#include "temp_dir.h"
#include "vcd_export.h"

namespace {

namespace fs = std::filesystem;
using inputs::ExportResult;

FakeExportSource manySamples(int count) {
    FakeExportSource source;
    for (int i = 0; i < count; ++i) source.value(static_cast<std::uint8_t>(i * 7));
    return source;
}

// Names in UTF-8, as the exports take them (Windows names files in UTF-16).
fs::path pathOf(const std::string& name) { return reading::fileSystemPath(name); }

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(reading::utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const std::string& name) {
    std::ifstream file(pathOf(name), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::unique_ptr<inputs::ExportJob> jobFor(bool vcd, const inputs::ExportSource& source,
                                          const std::string& path) {
    if (vcd) return inputs::vcdExportJob(source, {0, source.sampleCount()}, {}, path);
    return inputs::csvExportJob(source, {0, source.sampleCount()}, {}, path);
}

class ExportFile : public ::testing::TestWithParam<bool> {
protected:
    TempDir folder_;
};

INSTANTIATE_TEST_SUITE_P(CsvAndVcd, ExportFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Vcd" : "Csv"; });

// Cancelled after each of its slices in turn, or dropped unfinished: nothing is left, and the
// file that had the name is as it was.
TEST_P(ExportFile, CancelledAtAnyStepLeavesNothingBehind) {
    const FakeExportSource source = manySamples(600'000);
    { std::ofstream(pathOf("průběh")) << "before"; }
    for (int steps = 0; steps < 12; ++steps) {  // 50,000 samples a step: 12 for all
        const auto job = jobFor(GetParam(), source, "průběh");
        for (int i = 0; i < steps; ++i) ASSERT_TRUE(job->step(50'000)) << steps;
        if (steps % 2 == 1) continue;  // dropped unfinished
        job->cancel();
        EXPECT_FALSE(job->step(50'000));
    }
    EXPECT_EQ(filesIn(folder_.path()), std::vector<std::string>{"průběh"});
    EXPECT_EQ(contentOf("průběh"), "before");
}

TEST_P(ExportFile, ReplacesWhatHadTheNameOnlyWhenWhole) {
    const FakeExportSource source = manySamples(1000);
    { std::ofstream(pathOf("průběh")) << "before"; }
    const ExportResult result =
        GetParam()
            ? inputs::exportVcd(source, {0, 1000}, {}, "průběh", [](double) { return true; })
            : inputs::exportCsv(source, {0, 1000}, {}, "průběh", [](double) { return true; });
    ASSERT_EQ(result.outcome, ExportResult::Outcome::Saved) << result.failure;
    EXPECT_EQ(filesIn(folder_.path()), std::vector<std::string>{"průběh"});
    EXPECT_GT(contentOf("průběh").size(), 1000u);
}

TEST_P(ExportFile, ProgressGrowsToOneAndFalseCancels) {
    const FakeExportSource source = manySamples(5'000'000);
    std::vector<double> shares;
    const auto progress = [&](double share) {
        shares.push_back(share);
        return shares.size() < 3;
    };
    const ExportResult result = GetParam()
                                    ? inputs::exportVcd(source, {0, 5'000'000}, {}, "p", progress)
                                    : inputs::exportCsv(source, {0, 5'000'000}, {}, "p", progress);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Cancelled);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_GT(shares[0], 0.0);
    EXPECT_LT(shares[0], shares[1]);
    EXPECT_LT(shares[2], 1.0);
    EXPECT_TRUE(filesIn(folder_.path()).empty());
}

// The file can't be made (no such folder), or the name is a folder's, which no rename replaces.
TEST_P(ExportFile, AFailureIsSaidInCzechAndLeavesNothing) {
    const FakeExportSource source = manySamples(1000);
    fs::create_directory(pathOf("složka"));
    { std::ofstream(pathOf("složka/uvnitř")) << "kept"; }
    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {"chybí/průběh", "neexistuje"},
        {"složka", "slož"},
    };
    for (const auto& c : cases) {
        const auto job = jobFor(GetParam(), source, c.path);
        while (job->step(1'000'000)) {
        }
        const std::optional<std::string> failure = job->failure();
        ASSERT_TRUE(failure) << c.path;
        EXPECT_NE(failure->find("Průběh se nepodařilo uložit do souboru „" + c.path + "“."),
                  std::string::npos)
            << *failure;
        EXPECT_NE(failure->find(c.cause), std::string::npos) << *failure;
    }
    EXPECT_EQ(filesIn(folder_.path()), std::vector<std::string>{"složka"});
    EXPECT_EQ(filesIn(pathOf("složka")), std::vector<std::string>{"uvnitř"});
}

}  // namespace
