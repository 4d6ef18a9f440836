// The reading logic's Windows files, on Wine's Win32: the store's file in %LOCALAPPDATA%, the
// value log's lock and cut, and the advice for a port the user may not open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "line_report.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "text_store.h"
#include "value_log.h"

namespace {

namespace fs = std::filesystem;

std::size_t filesIn(const fs::path& folder) {
    std::error_code none;
    std::size_t count = 0;
    for (auto it = fs::directory_iterator(folder, none); !none && it != fs::directory_iterator();
         ++it)
        ++count;
    return count;
}

TEST(WindowsStore, DefaultFolderIsInLocalAppData) {
    EXPECT_EQ(reading::defaultCacheFolder(),
              std::string(std::getenv("LOCALAPPDATA")) + "\\cd4021-reader");
}

TEST(WindowsStore, HoldsEveryByteInAFileNoOneElseOpensAndThatGoesWithIt) {
    TempDir dir;
    const fs::path folder = dir.path() / "cache";
    std::string all;
    {
        reading::TextStore store(folder.string());
        for (int i = 0; i < 3000; ++i) {
            std::string piece(1000, static_cast<char>(i));
            piece += "\r\n";
            all += piece;
            ASSERT_EQ(store.append(piece), piece.size());
        }
        EXPECT_EQ(store.bytes(), all);
        EXPECT_FALSE(store.takeSpill());
        ASSERT_EQ(filesIn(folder), 1u);
        const fs::path file = fs::directory_iterator(folder)->path();
        const HANDLE other = CreateFileW(file.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "another program opened the store's file";
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);

        store.clear();
        EXPECT_EQ(store.size(), 0u);
        ASSERT_EQ(store.append("after clear"), 11u);
        EXPECT_EQ(store.bytes(), "after clear");
    }
    EXPECT_EQ(filesIn(folder), 0u);
}

TEST(WindowsStore, WithoutItsFolderHoldsInMemoryAndSaysWhy) {
    TempDir dir;
    std::ofstream("cache") << "a file where the folder should be";
    reading::TextStore store((dir.path() / "cache").string());
    ASSERT_EQ(store.append("137\r\n"), 5u);
    EXPECT_EQ(store.bytes(), "137\r\n");
    EXPECT_TRUE(store.takeSpill());
}

TEST(WindowsValueLog, AppendsExactlyTheBytesWithCrLf) {
    TempDir dir;
    const std::string record = "CAS ZAPISU : 08:30:00\r\nZAPIS HODNOT : \r\n137\r\n\x8A\r\n";
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(reading::appendWhole("DATA.TXT", writing(record), "").failure);
    EXPECT_EQ(fileBytes("DATA.TXT"), record + record);
}

TEST(WindowsValueLog, FailedAppendIsCutBackToTheFileBefore) {
    TempDir dir;
    EXPECT_FALSE(reading::appendWhole("DATA.TXT", writing("first\r\n"), "").failure);
    const auto failing = [](int fd, const reading::AfterEachPiece&) {
        (void)reading::writeAll(fd, "half a rec");
        errno = ENOSPC;
        return false;
    };
    const reading::SaveOutcome outcome = reading::appendWhole("DATA.TXT", failing, "");
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find("Na disku není místo."), std::string::npos);
    EXPECT_EQ(fileBytes("DATA.TXT"), "first\r\n");
}

// Microsoft's LockFileEx: another handle's lock on the file refuses the save, which says so.
TEST(WindowsValueLog, FileLockedByAnotherProgramIsRefusedUntouched) {
    TempDir dir;
    std::ofstream("DATA.TXT", std::ios::binary) << "kept\r\n";
    const HANDLE other =
        CreateFileA("DATA.TXT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
    const reading::SaveOutcome outcome = reading::appendWhole("DATA.TXT", writing("new\r\n"), "");
    CloseHandle(other);
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find("zamčený jiný program"), std::string::npos) << *outcome.failure;
    EXPECT_EQ(fileBytes("DATA.TXT"), "kept\r\n");
}

TEST(WindowsPort, NoPermissionAsksTheAdministrator) {
    const std::string explanation = reading::failureExplanation(
        reading::LineFailure::NoPermission, 3, std::string("\\\\.\\COM3"), 1200);
    EXPECT_NE(explanation.find("k zařízení nemáte přístup. Požádejte správce"), std::string::npos)
        << explanation;
}

}  // namespace
