#include "reading/value_log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes.h"
#include "temp_dir.h"
#include "test_bytes.h"

namespace {

reading::Clock fixedClock(int h, int m, int s) {
    return [=] { return reading::TimeOfDay{h, m, s}; };
}

struct ValueLog : testing::Test {
    TempDir dir;  // also the working directory, where DATA.TXT lies
    fakes::RecordingWindow window;
    std::string saved() const { return fileBytes(dir.path() / "DATA.TXT"); }
};

TEST_F(ValueLog, RecordHoldsTimeAndReceivedText) {
    window.received = "137\r\n12";
    reading::saveValue(window, fixedClock(9, 5, 7));
    EXPECT_EQ(saved(), "CAS ZAPISU : 09:05:07\r\nZAPIS HODNOT : \r\n137\r\n12\r\n");
    EXPECT_TRUE(window.saveFailures.empty());
}

TEST_F(ValueLog, EmptyTextStillWritesBothHeadersAndTheClosingLineEnd) {
    reading::saveValue(window, fixedClock(23, 59, 59));
    EXPECT_EQ(saved(), "CAS ZAPISU : 23:59:59\r\nZAPIS HODNOT : \r\n\r\n");
}

TEST_F(ValueLog, TextEndingInALineBreakEndsWithTwoLineEnds) {
    window.received = "5\r\n";
    reading::saveValue(window, fixedClock(0, 0, 0));
    EXPECT_EQ(saved(), "CAS ZAPISU : 00:00:00\r\nZAPIS HODNOT : \r\n5\r\n\r\n");
}

TEST_F(ValueLog, TwoSavesAppendTwoRecordsEachWithItsTime) {
    window.received = "1";
    reading::saveValue(window, fixedClock(10, 0, 1));
    reading::saveValue(window, fixedClock(10, 0, 2));
    EXPECT_EQ(saved(),
              "CAS ZAPISU : 10:00:01\r\nZAPIS HODNOT : \r\n1\r\n"
              "CAS ZAPISU : 10:00:02\r\nZAPIS HODNOT : \r\n1\r\n");
}

TEST_F(ValueLog, BytesComeBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    window.received = "\x8A\xE8 " + all;
    reading::saveValue(window, fixedClock(1, 2, 3));
    EXPECT_EQ(saved(), "CAS ZAPISU : 01:02:03\r\nZAPIS HODNOT : \r\n" + window.received + "\r\n");
}

TEST_F(ValueLog, ExistingFileIsAppendedTo) {
    std::ofstream(dir.path() / "DATA.TXT", std::ios::binary) << "earlier\r\n";
    reading::saveValue(window, fixedClock(1, 1, 1));
    EXPECT_EQ(saved(), "earlier\r\nCAS ZAPISU : 01:01:01\r\nZAPIS HODNOT : \r\n\r\n");
}

TEST_F(ValueLog, TimeIsTakenBeforeTheTextIsRead) {
    window.received = "before";
    reading::saveValue(window, [this] {
        window.received = "after the clock";
        return reading::TimeOfDay{12, 0, 0};
    });
    EXPECT_EQ(saved(), "CAS ZAPISU : 12:00:00\r\nZAPIS HODNOT : \r\nafter the clock\r\n");
}

TEST(ValueLogClock, LocalTimeIsAValidTimeOfDay) {
    const reading::TimeOfDay now = reading::localTimeOfDay();
    EXPECT_GE(now.hour, 0);
    EXPECT_LT(now.hour, 24);
    EXPECT_GE(now.minute, 0);
    EXPECT_LT(now.minute, 60);
    EXPECT_GE(now.second, 0);
    EXPECT_LE(now.second, 60);  // 60 in a leap second
}

// Each way DATA.TXT can't be written: reported, the text kept, the file as it was.
TEST_F(ValueLog, FolderInItsPlaceIsReported) {
    std::filesystem::create_directory(dir.path() / "DATA.TXT");
    window.received = "7\r\n";
    reading::saveValue(window, fixedClock(1, 1, 1));
    ASSERT_EQ(window.saveFailures.size(), 1u);
    EXPECT_EQ(window.saveFailures[0], "Na místě souboru je složka se stejným jménem.");
    EXPECT_EQ(window.failedFile, (dir.path() / "DATA.TXT").string());  // the full path
    EXPECT_EQ(window.received, "7\r\n");
}

TEST_F(ValueLog, FullDiskIsReported) {
    std::filesystem::create_symlink("/dev/full", dir.path() / "DATA.TXT");
    reading::saveValue(window, fixedClock(1, 1, 1));
    ASSERT_EQ(window.saveFailures.size(), 1u);
    EXPECT_EQ(window.saveFailures[0], "Na disku není místo.");
}

TEST_F(ValueLog, FileLockedByAnotherProgramIsReportedAndUntouched) {
    std::ofstream(dir.path() / "DATA.TXT", std::ios::binary) << "kept";
    const int other = open((dir.path() / "DATA.TXT").c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    reading::saveValue(window, fixedClock(1, 1, 1));
    close(other);
    ASSERT_EQ(window.saveFailures.size(), 1u);
    EXPECT_EQ(window.saveFailures[0], "Soubor má otevřený a zamčený jiný program.");
    EXPECT_EQ(saved(), "kept");
}

TEST_F(ValueLog, ReadOnlyFolderIsReported) {
    // Root writes into read-only folders, so the save runs as an ordinary user.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const auto failure = reading::appendWhole("DATA.TXT", writing("x"));
        _exit(failure && *failure == "Do souboru nebo jeho složky nemáte právo zapisovat." ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "DATA.TXT"));
}

TEST(AppendWhole, WriteFailingPartWayLeavesNoHalfRecord) {
    // A file size limit makes the kernel refuse the part beyond it.
    TempDir dir;
    std::ofstream("limited", std::ios::binary) << std::string(1000, 'x');
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
        const auto failure = reading::appendWhole("limited", writing(std::string(10000, 'y')));
        _exit(failure && *failure == "File too large" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fileBytes(dir.path() / "limited"), std::string(1000, 'x'));
}

}  // namespace
