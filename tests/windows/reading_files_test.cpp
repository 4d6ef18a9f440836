// SPDX-License-Identifier: GPL-3.0-or-later
// The reading logic's Windows files, on Wine's Win32: the store's file in %LOCALAPPDATA%, the
// value log's lock and cut, a save ended by TerminateProcess and cut back at the next, the save's
// note refusing a folder in its place, all of them also in folders whose names the ANSI code
// page can't hold; and the advice for a port the user may not open.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "line_report.h"
#include "saved_records.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "text_store.h"
#include "unicode_names.h"
#include "value_log.h"

namespace {

namespace fs = std::filesystem;

// Counts the folder's entries, subfolders included. A folder that is missing or can't be opened
// counts as 0, so 0 does not prove that it is there.
std::size_t filesIn(const fs::path& folder) {
    std::error_code none;
    std::size_t count = 0;
    for (auto it = fs::directory_iterator(folder, none); !none && it != fs::directory_iterator();
         ++it)
        ++count;
    return count;
}

TEST(WindowsStore, DefaultFolderIsInLocalAppDataAsWindowsNamesIt) {
    const std::wstring local = L"C:\\users\\" + kUnicodeFolderName + L"\\AppData\\Local";
    {
        const LocalAppDataSetTo set(local.c_str());
        EXPECT_EQ(reading::defaultCacheFolder(), utf8Of(local) + "\\cd4021-reader");
    }
    // Empty and unset both give an empty path. The cast gives the two elements one type, without
    // which the braced list would not compile.
    for (const wchar_t* unknown : {L"", static_cast<const wchar_t*>(nullptr)}) {
        const LocalAppDataSetTo set(unknown);
        EXPECT_EQ(reading::defaultCacheFolder(), "");
    }
}

// The whole way from %LOCALAPPDATA% to the file: it lands in the folder so named, and is gone
// with the store.
TEST(WindowsStore, FileLandsInAFolderTheCodePageCantNameAndGoesWithTheStore) {
    TempDir dir;
    const fs::path local = dir.path() / kUnicodeFolderName;
    const fs::path folder = local / "cd4021-reader";
    {
        // Set before the store is built, since a store made without a folder argument takes its
        // folder from this variable.
        const LocalAppDataSetTo set(local.c_str());
        reading::TextStore store;
        ASSERT_EQ(store.append("137\r\n"), 5u);
        EXPECT_FALSE(store.takeSpill());
        EXPECT_EQ(filesIn(folder), 1u);
        EXPECT_EQ(store.bytes(), "137\r\n");
    }
    // Checked apart from the count, as filesIn gives 0 for a missing folder too: the file goes,
    // the folder stays.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(filesIn(folder), 0u);
}

TEST(WindowsStore, HoldsEveryByteInAFileNoOneElseOpensAndThatGoesWithIt) {
    TempDir dir;
    const fs::path folder = dir.path() / "cache";
    std::string all;
    {
        reading::TextStore store(folder.string());
        for (int i = 0; i < 3000; ++i) {
            // The fill byte runs through all 256 values, so line feeds and Ctrl+Z come up as well,
            // which a file in text mode would change or stop at. With its CR LF a piece has 1002
            // bytes, and the 3000 pieces come to 3,006,000.
            std::string piece(1000, static_cast<char>(i));
            piece += "\r\n";
            all += piece;
            ASSERT_EQ(store.append(piece), piece.size());
        }
        EXPECT_EQ(store.bytes(), all);
        EXPECT_FALSE(store.takeSpill());
        ASSERT_EQ(filesIn(folder), 1u);
        const fs::path file = fs::directory_iterator(folder)->path();
        // This open shares everything, so its failure comes from the store's own handle keeping
        // others out, not from what is asked here.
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
    // The temporary stream closes at the end of this statement. The plain file holds the folder's
    // name, so the folder can't be made; append still takes its 5 bytes, and takeSpill reports the
    // change to memory.
    std::ofstream("cache") << "a file where the folder should be";
    reading::TextStore store((dir.path() / "cache").string());
    ASSERT_EQ(store.append("137\r\n"), 5u);
    EXPECT_EQ(store.bytes(), "137\r\n");
    EXPECT_TRUE(store.takeSpill());
}

TEST(WindowsValueLog, AppendsExactlyTheBytesWithCrLf) {
    TempDir dir;
    // The record ends its own line, so the second append puts no line break of its own between the
    // two. The byte 8A must arrive unconverted.
    const std::string record = "CAS ZAPISU : 08:30:00\r\nZAPIS HODNOT : \r\n137\r\n\x8A\r\n";
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(reading::appendWhole("DATA.TXT", writing(record), "").failure);
    EXPECT_EQ(fileBytes("DATA.TXT"), record + record);
}

TEST(WindowsValueLog, SavesInAWorkingFolderTheCodePageCantNameAndNamesItRight) {
    TempDir dir;
    const fs::path folder = dir.path() / kUnicodeFolderName;
    fs::create_directory(folder);
    fs::current_path(folder);
    EXPECT_FALSE(reading::appendWhole("DATA.TXT", writing("137\r\n"), "").failure);
    EXPECT_EQ(fileBytes(folder / "DATA.TXT"), "137\r\n");
    EXPECT_EQ(reading::valueLogPath(), utf8Of(folder / "DATA.TXT"));
    // Windows does not remove a folder that is a process's current one, so the test steps out of
    // it before its end.
    fs::current_path(dir.path());
}

TEST(WindowsValueLog, FailedAppendIsCutBackToTheFileBefore) {
    TempDir dir;
    EXPECT_FALSE(reading::appendWhole("DATA.TXT", writing("first\r\n"), "").failure);
    // Writes its 10 bytes, then fails as on a full disk. errno is set after the write, which could
    // change it, and the message about disk space comes from it.
    const auto failing = [](int fd) {
        (void)reading::writeAll(fd, "half a rec");
        errno = ENOSPC;
        return false;
    };
    const reading::SaveOutcome outcome = reading::appendWhole("DATA.TXT", {"", 10, failing}, "");
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find("Na disku není místo."), std::string::npos);
    EXPECT_EQ(fileBytes("DATA.TXT"), "first\r\n");
}

// Microsoft's LockFileEx: another handle's lock on the file refuses the save, which says so.
TEST(WindowsValueLog, FileLockedByAnotherProgramIsRefusedUntouched) {
    TempDir dir;
    std::ofstream("DATA.TXT", std::ios::binary) << "kept\r\n";
    // Shared for reading and writing, so that the save can open the file and meets the lock, not a
    // sharing violation.
    const HANDLE other =
        CreateFileA("DATA.TXT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // Offset 0 with both halves of the length at MAXDWORD reaches past the end of the file, so the
    // place where the save would append is locked too.
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
    const reading::SaveOutcome outcome = reading::appendWhole("DATA.TXT", writing("new\r\n"), "");
    // Closing the handle drops the lock, which would also keep fileBytes from reading the file.
    CloseHandle(other);
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find("zamčený jiný program"), std::string::npos) << *outcome.failure;
    EXPECT_EQ(fileBytes("DATA.TXT"), "kept\r\n");
}

// What TerminateProcess ends part way, as nothing in the program can catch it: the test runs
// itself with --save-then-die NOTE_FOLDER in DATA.TXT's folder, which writes three of a record's
// four megabytes. The note's folder has a name that the ANSI code page can't hold, as a user's
// %LOCALAPPDATA% may.
constexpr std::string_view kBefore = "CAS ZAPISU : 00:00:00\r\nZAPIS HODNOT : \r\nearlier\r\n";
constexpr std::string_view kHeader = "CAS ZAPISU : 01:00:00\r\nZAPIS HODNOT : \r\n";
// 1,048,576 bytes, which the five bytes of a value don't divide: a piece ends after the 1 of a
// 137, so a save stopped between pieces leaves a broken line.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// The size given beside the header counts what the writer is to bring, without the header: four
// pieces and a closing CR LF. The writer stops after three.
int saveThenDie(const char* noteFolder) {
    reading::appendWhole("DATA.TXT",
                         {std::string(kHeader), 4 * kPiece + 2,
                          [](int fd) {
                              for (int piece = 0; piece < 3; ++piece)
                                  if (!reading::writeAll(fd, repeated("137\r\n", kPiece)))
                                      return false;
                              // None of the save's own clearing up runs after this, so its note
                              // stays for the next save to find. Exit code 9 tells the parent that
                              // the child got this far; a save that returned would end in 0.
                              TerminateProcess(GetCurrentProcess(), 9);
                              return true;
                          }},
                         noteFolder);
    return 0;
}

// --save-many NOTE_FOLDER: makes "started", then saves a record of 24 megabytes of values.
constexpr int kManyPieces = 24;

int saveMany(const char* noteFolder) {
    // Made before the save, so that the parent can time its kill from here.
    std::ofstream("started") << "";
    const std::string piece = repeated("137\r\n", kPiece);
    reading::appendWhole("DATA.TXT",
                         {std::string(kHeader), kManyPieces * kPiece + 2,
                          [&piece](int fd) {
                              for (int i = 0; i < kManyPieces; ++i)
                                  if (!reading::writeAll(fd, piece)) return false;
                              return reading::writeAll(fd, "\r\n");
                          }},
                         noteFolder);
    return 0;
}

// This test program run again with `what` and the notes' folder; its process, or none.
HANDLE startSelf(const wchar_t* what, const fs::path& notesFolder) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" " + what + L" \"" + notesFolder.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // CreateProcessW may write in the command line, hence the string's own buffer and not a
    // constant. With no folder given, the child runs in the test's current one, where DATA.TXT and
    // started are.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child))
        return nullptr;
    CloseHandle(child.hThread);
    return child.hProcess;
}

// Takes over the handle and closes it, so the caller must not use it afterwards. The exit code is
// read after the wait, as a running process would give STILL_ACTIVE.
DWORD waitForExit(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return status;
}

// Starts its tests from a save that saveThenDie cut short. The members build on one another in
// this order, so dir must come first. An ASSERT that fails in SetUp keeps the test body from
// running.
struct WindowsCutShort : testing::Test {
    TempDir dir;
    const fs::path notesFolder = dir.path() / kUnicodeFolderName / "notes";
    const std::string notes = utf8Of(notesFolder);
    void SetUp() override {
        std::ofstream("DATA.TXT", std::ios::binary) << kBefore;
        const HANDLE child = startSelf(L"--save-then-die", notesFolder);
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(waitForExit(child), 9u);
        // 49 bytes from before, 40 of header and 3,145,728 of values make 3,145,817.
        ASSERT_EQ(fileBytes("DATA.TXT").size(), kBefore.size() + kHeader.size() + 3 * kPiece);
    }
};

TEST_F(WindowsCutShort, TheNextSaveCutsItBackAndSaysSo) {
    const reading::SaveOutcome outcome =
        reading::appendWhole("DATA.TXT", writing("new\r\n"), notes);
    // failure tells of this save and earlierSave of the one before, so a save that went well can
    // still have something to report. The file goes back to its 49 bytes before the new record is
    // added, and the note is gone afterwards.
    EXPECT_FALSE(outcome.failure);
    ASSERT_TRUE(outcome.earlierSave);
    EXPECT_NE(outcome.earlierSave->find("zkrácen zpět na " + std::to_string(kBefore.size())),
              std::string::npos)
        << *outcome.earlierSave;
    EXPECT_EQ(fileBytes("DATA.TXT"), std::string(kBefore) + "new\r\n");
    EXPECT_TRUE(fs::is_empty(notesFolder));
}

TEST_F(WindowsCutShort, AFileShortenedSinceIsLeftAsItIsAndTheNextRecordStartsOnANewLine) {
    // Without its last 4 bytes the file has 45 and ends in earli. Setting it to the 49 bytes from
    // before the save would now lengthen it, not cut it.
    const std::string shortened(kBefore.substr(0, kBefore.size() - 4));
    std::ofstream("DATA.TXT", std::ios::binary) << shortened;
    const reading::SaveOutcome outcome =
        reading::appendWhole("DATA.TXT", writing("new\r\n"), notes);
    ASSERT_TRUE(outcome.earlierSave);
    EXPECT_NE(outcome.earlierSave->find("zůstal, jak je"), std::string::npos);
    EXPECT_EQ(fileBytes("DATA.TXT"), shortened + "\r\nnew\r\n");
}

// Ended by TerminateProcess at many instants of a 24 MB save: each time, the next save leaves
// only whole records, the one cut short cut back and said so, a whole one left as it is.
TEST(WindowsSaveKilled, AtManyInstantsTheNextSaveLeavesOnlyWholeRecords) {
    TempDir dir;
    const fs::path notesFolder = dir.path() / kUnicodeFolderName / "notes";
    const std::string next = "CAS ZAPISU : 02:00:00\r\nZAPIS HODNOT : \r\n\r\n";
    const std::size_t whole = kHeader.size() + kManyPieces * kPiece + 2;
    // How long a whole save takes here, from the child's "started" on, to spread the kills.
    const auto startAndWait = [&] {
        // A file left from the run before would end the wait at once.
        fs::remove("started");
        const HANDLE child = startSelf(L"--save-many", notesFolder);
        for (int wait = 0; child != nullptr && !fs::exists("started") && wait < 10000; ++wait)
            Sleep(1);
        return child;
    };
    std::ofstream("DATA.TXT", std::ios::binary) << kBefore;
    const HANDLE measured = startAndWait();
    ASSERT_NE(measured, nullptr);
    const auto started = std::chrono::steady_clock::now();
    waitForExit(measured);
    const auto saving = std::chrono::steady_clock::now() - started;
    int cutBack = 0;
    for (int kill = 0; kill <= 24; ++kill) {
        // Runs from 0 to 24/20 of the measured time, so the last kills tend to find the save whole
        // and take the first branch below.
        const auto delay = saving * kill / 20;
        SCOPED_TRACE("killed after " + std::to_string(kill) + "/20 of a save");
        std::ofstream("DATA.TXT", std::ios::binary) << kBefore;
        const HANDLE child = startAndWait();
        ASSERT_NE(child, nullptr);
        // A busy loop, as Sleep is too coarse for a twentieth of a save.
        for (const auto from = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - from < delay;) {
        }
        TerminateProcess(child, 9);
        // TerminateProcess does not wait for the process to end, so the size is read after this,
        // when the child can write no more.
        waitForExit(child);
        const std::size_t killedAt = fs::file_size("DATA.TXT");
        const reading::SaveOutcome outcome =
            reading::appendWhole("DATA.TXT", writing(next), utf8Of(notesFolder));
        const std::string file = fileBytes("DATA.TXT");
        // The large record is there to its last byte, 25,165,866 in all. With the earlier and the
        // new one it makes three, and there is no cut to report.
        if (killedAt == kBefore.size() + whole) {
            EXPECT_EQ(file.size(), killedAt + next.size());
            EXPECT_TRUE(file.ends_with(next) && savedRecords(file).size() == 3u);
            EXPECT_FALSE(outcome.earlierSave);
        } else {
            EXPECT_EQ(file, std::string(kBefore) + next) << "killed at " << killedAt;
            // At 49 bytes nothing of the record had reached the file, so no message is required.
            if (killedAt != kBefore.size()) {
                ASSERT_TRUE(outcome.earlierSave);
                EXPECT_NE(outcome.earlierSave->find("zkrácen zpět"), std::string::npos);
                ++cutBack;
            }
        }
        std::printf("killed after %d/20 of a %lld µs save at %zu bytes\n", kill,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(saving).count()),
                    killedAt);
    }
    // Without a kill part way through, the loop would pass without having tried a cut.
    EXPECT_GT(cutBack, 0);
}

// A folder where the note goes, by the name Windows' file identity gives it: neither used nor
// removed, and said.
TEST(WindowsSaveNote, AFolderInItsPlaceIsNeitherUsedNorRemovedAndIsSaid) {
    TempDir dir;
    std::ofstream("DATA.TXT", std::ios::binary) << "137\r\n1";
    const HANDLE data = CreateFileW(L"DATA.TXT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION file{};
    ASSERT_TRUE(GetFileInformationByHandle(data, &file));
    CloseHandle(data);
    // High half times 2^32 plus low half: 1 and 5 give 4,294,967,301. The cast comes first, as a
    // 32-bit value can't be shifted by 32.
    const std::uint64_t index =
        static_cast<std::uint64_t>(file.nFileIndexHigh) << 32 | file.nFileIndexLow;
    const fs::path notes = dir.path() / kUnicodeFolderName;
    // Must match the name that appendWhole gives its note; otherwise the folder is not in its way
    // and the earlierSave check below fails.
    const fs::path note =
        notes / ("save-" + std::to_string(file.dwVolumeSerialNumber) + "-" + std::to_string(index));
    fs::create_directories(note);
    const reading::SaveOutcome outcome =
        reading::appendWhole("DATA.TXT", writing("new\r\n"), utf8Of(notes));
    EXPECT_FALSE(outcome.failure);
    ASSERT_TRUE(outcome.earlierSave);
    EXPECT_NE(outcome.earlierSave->find("je složka, ne obyčejný soubor"), std::string::npos)
        << *outcome.earlierSave;
    EXPECT_EQ(fileBytes("DATA.TXT"), "137\r\n1\r\nnew\r\n");
    EXPECT_TRUE(fs::is_directory(note));
}

TEST(WindowsPort, NoPermissionAsksTheAdministrator) {
    const std::string explanation = reading::failureExplanation(
        reading::LineFailure::NoPermission, 3, std::string("\\\\.\\COM3"), 1200);
    EXPECT_NE(explanation.find("k zařízení nemáte přístup. Požádejte správce"), std::string::npos)
        << explanation;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The note's folder from the UTF-16 command line: argv has it in the ANSI code page.
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The child modes come before GoogleTest starts, so a child runs no tests. The count of 3 is
    // the program, the switch and the folder; other command lines go on to the tests.
    if (count == 3 && std::wstring_view(arguments[1]) == L"--save-then-die")
        return saveThenDie(utf8Of(arguments[2]).c_str());
    if (count == 3 && std::wstring_view(arguments[1]) == L"--save-many")
        return saveMany(utf8Of(arguments[2]).c_str());
    // CommandLineToArgvW returns one block for the array and its strings, which LocalFree
    // releases.
    LocalFree(arguments);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
