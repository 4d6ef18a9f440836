// SPDX-License-Identifier: GPL-3.0-or-later
// A write that fails part way (the file grows past ulimit -f, as on a full disk) at many sizes:
// the part written goes, and what had the name keeps it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "csv_export.h"
#include "fake_export_source.h"
#include "in_child.h"
#include "temp_dir.h"
#include "vcd_export.h"

namespace {

// For CSV and then VCD, saves once without a limit to learn the full size, then repeats the export
// in a child process under file size limits from zero to one byte short of that size. After each
// child, the parent checks that the folder holds just the old file with its old content. The
// relative names rely on the temporary folder being the current one.
TEST(ExportWriteFailure, CutShortAtAnySizeLeavesNothingHalfWritten) {
    TempDir folder;
    FakeExportSource source;
    for (int i = 0; i < 200'000; ++i) source.value(static_cast<std::uint8_t>(i % 3));
    const auto keepGoing = [](double) { return true; };
    for (const bool vcd : {false, true}) {
        const auto exportTo = [&](const std::string& path) {
            return vcd ? inputs::exportVcd(source, {0, 200'000}, {}, path, keepGoing)
                       : inputs::exportCsv(source, {0, 200'000}, {}, path, keepGoing);
        };
        ASSERT_EQ(exportTo("whole").outcome, inputs::ExportResult::Outcome::Saved);
        const rlim_t whole = std::filesystem::file_size("whole");
        // Removed so that the folder listings below find a single name.
        std::filesystem::remove("whole");
        // A full size of 3,000,000 bytes would give 1,000,000, 1,500,001 and 2,999,999 for the
        // last three limits; the last one loses just the final byte.
        for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{4095}, whole / 3,
                                   whole / 2 + 1, whole - 1}) {
            { std::ofstream("průběh") << "before"; }
            // The size limit and the signal setting hold for a whole process, and a lowered hard
            // limit can't be raised again without privilege, so they are set in a child. By
            // default SIGXFSZ would kill it before the export could report the failure.
            EXPECT_TRUE(passesInChild([&] {
                std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
                const rlimit fileSize{limit, limit};
                setrlimit(RLIMIT_FSIZE, &fileSize);
                const inputs::ExportResult result = exportTo("průběh");
                return result.outcome == inputs::ExportResult::Outcome::Failed &&
                       result.failure.find("přerostl") != std::string::npos;
            })) << (vcd ? "VCD" : "CSV")
                << " cut at " << limit;
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator("."))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"průběh"}) << limit;
            std::ifstream before("průběh");
            std::string content;
            before >> content;
            EXPECT_EQ(content, "before");
        }
    }
}

}  // namespace
