// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "failed_write_signals.h"
#include "fakes.h"
#include "in_child.h"
#include "same_bytes.h"
#include "saved_records.h"
#include "temp_dir.h"
#include "test_bytes.h"

namespace {

// The time is captured by value, so the clock can be kept and called as often as needed and gives
// the same time at each call.
reading::Clock fixedClock(int h, int m, int s) {
    return [=] { return reading::TimeOfDay{h, m, s}; };
}

namespace fs = std::filesystem;

// bind() is what creates the socket's file, and the file stays after the descriptor is closed. The
// path must fit the short fixed array in sockaddr_un; snprintf would cut a longer one.
void bindSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
}

// Tests fill window.received, call reading::saveValue() with a fixed clock, and compare the bytes
// in DATA.TXT or the failure that the window recorded. The file is found through the working
// directory, so a test that changes the directory has to come back to this one.
struct ValueLog : testing::Test {
    TempDir dir;  // also the working directory, where DATA.TXT lies
    const fs::path cache = dir.path() / "cache" / "cd4021-reader";  // where saves keep notes
    fakes::RecordingWindow window;
    // The reading end of a FIFO while a test holds one open, -1 otherwise.
    int fifoReader = -1;
    std::string saved() const { return fileBytes(dir.path() / "DATA.TXT"); }
    // Set before any save, so that the notes on unfinished saves go into the temporary folder and
    // not into the user's own cache.
    void SetUp() override { setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }
};

TEST_F(ValueLog, RecordHoldsTimeAndReceivedText) {
    // The last line has no break of its own; the CRLF after "12" in the file is the one that
    // closes the record.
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
    // The closing line end is added even after a text that has one already, so the record ends in
    // an empty line.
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
    // Takes in NUL, a lone CR and a lone LF, which a save through C strings or in text mode could
    // drop or change.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    window.received = "\x8A\xE8 " + all;
    reading::saveValue(window, fixedClock(1, 2, 3));
    EXPECT_EQ(saved(), "CAS ZAPISU : 01:02:03\r\nZAPIS HODNOT : \r\n" + window.received + "\r\n");
}

// Appended to as it is, except that a record starts on a line of its own, whatever wrote the
// file's last line (a record cut short, an editor): the one part of the file a save reads.
TEST_F(ValueLog, ExistingFileIsAppendedToOnALineOfItsOwn) {
    const struct {
        std::string there, lineEnd;
    } rows[] = {{"earlier\r\n", ""}, {"earlier", "\r\n"}, {"earlier\r", "\n"}, {"1\n", ""}};
    // The stream opens the file afresh and empties it, so no row sees the record of the one
    // before. A file ending in CR gets only the LF it lacks, and one ending in a bare LF counts as
    // ended.
    for (const auto& row : rows) {
        std::ofstream(dir.path() / "DATA.TXT", std::ios::binary) << row.there;
        reading::saveValue(window, fixedClock(1, 1, 1));
        EXPECT_EQ(saved(),
                  row.there + row.lineEnd + "CAS ZAPISU : 01:01:01\r\nZAPIS HODNOT : \r\n\r\n");
    }
}

TEST_F(ValueLog, TimeIsTakenBeforeTheTextIsRead) {
    window.received = "before";
    // The clock itself changes the text. The record holds the changed text, which can only be if
    // the clock was asked first.
    reading::saveValue(window, [this] {
        window.received = "after the clock";
        return reading::TimeOfDay{12, 0, 0};
    });
    EXPECT_EQ(saved(), "CAS ZAPISU : 12:00:00\r\nZAPIS HODNOT : \r\nafter the clock\r\n");
}

// The time of day that a record gets is the system clock's in the local time zone: read in zones
// of whole and half hours east and west, it lies between the clock read before and after.
TEST(ValueLogClock, LocalTimeIsTheClocksInTheLocalZone) {
    const std::string zoneBefore = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
    // A TZ string counts hours west of Greenwich, so its sign is the reverse of eastSeconds:
    // "IST-5:30" is 5.5 * 3600 = 19800 seconds east, and "NST3:30" is 12600 west.
    for (const auto& [zone, eastSeconds] :
         {std::pair{"UTC0", 0}, {"IST-5:30", 19800}, {"NST3:30", -12600}, {"CET-1", 3600}}) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ.
        tzset();
        // Seconds since local midnight. One hour east, t = 86000 gives 89600 % 86400 = 3200, which
        // is 00:53:20. Adding a day before the second remainder keeps the result from being
        // negative.
        const auto secondOfDay = [&](std::time_t t) {
            return ((t + eastSeconds) % 86400 + 86400) % 86400;
        };
        const std::time_t before = std::time(nullptr);
        const reading::TimeOfDay now = reading::localTimeOfDay();
        const std::time_t after = std::time(nullptr);
        const long said = now.hour * 3600L + now.minute * 60L + now.second;
        // If midnight passes between the two readings, before is the larger, say 86399 against 0.
        // The time then has to lie at or after the first or at or before the second, not between
        // them.
        const bool within = secondOfDay(before) <= secondOfDay(after)
                                ? said >= secondOfDay(before) && said <= secondOfDay(after)
                                : said >= secondOfDay(before) || said <= secondOfDay(after);
        EXPECT_TRUE(within) << zone << ": " << now.hour << ":" << now.minute << ":" << now.second;
    }
    zoneBefore.empty() ? unsetenv("TZ") : setenv("TZ", zoneBefore.c_str(), 1);
    tzset();
}

// Each way DATA.TXT can't be written: told at once in Czech with the full path, the text kept,
// and what lies there untouched.
TEST_F(ValueLog, WhatCantBeWrittenIsRefusedAtOnceAndSaysWhy) {
    const fs::path data = dir.path() / "DATA.TXT";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string says;
    } rows[] = {
        {"a folder", [&] { fs::create_directory(data); }, reading::fileFailureReason(EISDIR)},
        {"a FIFO nobody reads", [&] { mkfifo(data.c_str(), 0600); }, "je roura (FIFO)"},
        {"a FIFO somebody reads",
         [&] {
             mkfifo(data.c_str(), 0600);
             // With O_NONBLOCK, opening for reading returns at once instead of waiting for a
             // writer.
             fifoReader = open(data.c_str(), O_RDONLY | O_NONBLOCK);
         },
         "je roura (FIFO)"},
        {"/dev/null", [&] { fs::create_symlink("/dev/null", data); }, "je zařízení"},
        {"a socket", [&] { bindSocket(data); }, "je socket"},
        {"a path through a file",
         [&] {
             // Written into the working directory, which is dir. The link then leads through this
             // ordinary file as if it were a folder, and that gives ENOTDIR.
             std::ofstream("file") << "x";
             fs::create_symlink(dir.path() / "file" / "DATA.TXT", data);
         },
         reading::fileFailureReason(ENOTDIR)},
        {"a link into a missing folder",
         [&] { fs::create_symlink(dir.path() / "gone" / "DATA.TXT", data); },
         reading::fileFailureReason(ENOENT)},
    };
    for (const auto& row : rows) {
        row.make();
        // The window serves all rows, so the failures of the row before must go, or the count of
        // one below would be wrong.
        window.saveFailures.clear();
        window.received = "7\r\n";
        reading::saveValue(window, fixedClock(1, 1, 1));
        ASSERT_EQ(window.saveFailures.size(), 1u) << row.name;
        EXPECT_NE(window.saveFailures[0].find(row.says), std::string::npos)
            << row.name << ": " << window.saveFailures[0];
        EXPECT_EQ(window.failedFile, data.string()) << row.name;
        EXPECT_EQ(window.received, "7\r\n");
        if (fifoReader >= 0) {
            char byte;
            // 0 means end of file: nothing was written and no writer still has the FIFO open.
            // Waiting bytes would give 1, and a writer left open would give -1.
            EXPECT_EQ(read(fifoReader, &byte, 1), 0) << row.name << ": nothing went into it";
            close(fifoReader);
            fifoReader = -1;
        }
        // Removes a folder as well as a file, and of a link only the link, so /dev/null stays.
        // Each row starts with nothing at the path.
        fs::remove_all(data);
        fs::remove("file");
    }
}

TEST_F(ValueLog, DeletedWorkingFolderIsReportedWithWhereItWas) {
    const fs::path folder = dir.path() / "work";
    fs::create_directory(folder);
    // The process stays in the folder while it is removed, so the relative name DATA.TXT has no
    // folder left to be created in.
    fs::current_path(folder);
    fs::remove(folder);
    reading::saveValue(window, fixedClock(1, 1, 1));
    // Back before the first ASSERT, which may end the test here; a later test must not start in a
    // folder that is gone.
    fs::current_path(dir.path());
    ASSERT_EQ(window.saveFailures.size(), 1u);
    EXPECT_EQ(window.saveFailures[0], reading::fileFailureReason(ENOENT));
    EXPECT_EQ(window.failedFile, (folder / "DATA.TXT").string());
}

TEST_F(ValueLog, ReadOnlyFolderIsReported) {
    // Root writes into read-only folders, so the save runs as an ordinary user.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(passesInChild([] {
        // The group goes first, since a process that has given up root may no longer change it.
        // Both changes end with the child, and the test itself goes on as the user it was. The
        // folder's permissions for others let the child reach it under its new identity.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
        return reading::appendWhole("DATA.TXT", writing("x")).failure ==
               reading::fileFailureReason(EACCES);
    }));
    // Restored before the check, and so that the folder can be cleaned up afterwards.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(dir.path() / "DATA.TXT"));
}

// Under `ulimit -f`, with the signals as the program sets them: the save fails, is told, and
// leaves the file as it was, where SIGXFSZ would have ended the program part way.
TEST_F(ValueLog, FileSizeLimitFailsTheSaveAndLeavesNoHalfRecord) {
    std::ofstream("DATA.TXT", std::ios::binary) << std::string(1000, 'x');
    EXPECT_TRUE(passesInChild([] {
        reading::letFailedWritesReturnErrors();
        // The file has 1000 bytes and the record 10000, so a write can get as far as 4096 and then
        // fail with EFBIG. Whatever got in by then has to be taken out again. The limit is set in
        // a child because it would hold for every later write of this process.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return reading::appendWhole("DATA.TXT", writing(std::string(10000, 'y'))).failure ==
               reading::fileFailureReason(EFBIG);
    }));
    EXPECT_EQ(saved(), std::string(1000, 'x'));
}

TEST_F(ValueLog, AnotherCopyHoldingTheLockForAMomentIsWaitedFor) {
    std::ofstream("DATA.TXT", std::ios::binary) << "kept";
    // A flock() lock belongs to the opened file and not to the process, so this second descriptor
    // blocks the save just as another program would.
    const int other = open("DATA.TXT", O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    std::thread release([other] {
        // Closing the descriptor gives up the lock, while the save on the main thread is still
        // waiting for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(other);
    });
    reading::saveValue(window, fixedClock(1, 1, 1));
    release.join();
    EXPECT_TRUE(window.saveFailures.empty());
    EXPECT_EQ(saved(), "kept\r\nCAS ZAPISU : 01:01:01\r\nZAPIS HODNOT : \r\n\r\n");
}

TEST_F(ValueLog, FileLockedByAnotherProgramForLongIsReportedAndUntouched) {
    std::ofstream("DATA.TXT", std::ios::binary) << "kept";
    const int other = open("DATA.TXT", O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    // Nobody lets go of the lock during this call, so it returns only because the save gives up by
    // itself.
    reading::saveValue(window, fixedClock(1, 1, 1));
    close(other);
    ASSERT_EQ(window.saveFailures.size(), 1u);
    EXPECT_EQ(window.saveFailures[0], reading::fileFailureReason(EWOULDBLOCK));
    EXPECT_EQ(saved(), "kept");
}

TEST_F(ValueLog, TwoCopiesSavingAtOnceBothWriteWholeRecords) {
    // Makes the work of one copy: 20 saves of 300000 equal letters, run in a process of its own
    // with its own window. The letter is captured by value, as the returned function outlives the
    // call.
    const auto saveMany = [](char fill) {
        return [fill] {
            fakes::RecordingWindow copy;
            copy.received = std::string(300000, fill);
            for (int i = 0; i < 20; ++i)
                if (reading::saveValue(copy, fixedClock(1, 1, i)).failure) return false;
            return true;
        };
    };
    // passesInChild() reports its child's result and so has to wait for it; the thread lets the
    // two children run at the same time.
    std::thread first([&] { EXPECT_TRUE(passesInChild(saveMany('a'))); });
    EXPECT_TRUE(passesInChild(saveMany('b')));
    first.join();
    const std::vector<SavedRecord> records = savedRecords(saved());
    ASSERT_EQ(records.size(), 40u);
    // Records written into one another would show as a text of mixed letters or of the wrong
    // length.
    for (const SavedRecord& record : records)
        EXPECT_TRUE(record.text == std::string(300000, 'a') ||
                    record.text == std::string(300000, 'b'));
}

// A save ended by SIGKILL after three of its four megabytes: what it left is cut back at the
// next save, unless something else has changed the file since in a way that can be told.
struct CutShort : ValueLog {
    const std::string before = "CAS ZAPISU : 00:00:00\r\nZAPIS HODNOT : \r\nearlier\r\n";
    const std::string header = "CAS ZAPISU : 01:00:00\r\nZAPIS HODNOT : \r\n";
    // Values, so that a piece ends in the middle of one.
    const std::string piece = repeated("137\r\n", 1 << 20);
    void SetUp() override {
        ValueLog::SetUp();
        std::ofstream("DATA.TXT", std::ios::binary) << before;
        // The child is killed before it can return true, so false is the result wanted here.
        const bool killed = !passesInChild([this] {
            // Announces the full length of what follows the header, four pieces and the closing
            // CRLF, 4194306 bytes, but writes only three pieces.
            reading::appendWhole("DATA.TXT", {header, 4 * piece.size() + 2, [this](int fd) {
                                                  for (int i = 0; i < 3; ++i)
                                                      if (!reading::writeAll(fd, piece))
                                                          return false;
                                                  // SIGKILL can't be caught, so no clean-up of the
                                                  // save gets to run and both the half record and the
                                                  // note on it stay.
                                                  kill(getpid(), SIGKILL);
                                                  return true;
                                              }});
            return true;
        });
        ASSERT_TRUE(killed);
        // Confirms that exactly the header and three pieces got into the file; the tests below
        // build on that length.
        ASSERT_EQ(saved().size(), before.size() + header.size() + 3 * piece.size());
    }
    // A missing cache folder and an empty one both count as no notes.
    bool notesLeft() const { return fs::exists(cache) && !fs::is_empty(cache); }
};

TEST_F(CutShort, TheNextSaveCutsItBackAndSaysSo) {
    window.received = "new";
    const reading::SaveOutcome outcome = reading::saveValue(window, fixedClock(2, 0, 0));
    EXPECT_FALSE(outcome.failure);
    ASSERT_TRUE(outcome.earlierSave);
    // The message gives the length in bytes that the file was cut back to, which is its length
    // before the killed save.
    EXPECT_NE(outcome.earlierSave->find("zkrácen zpět na " + std::to_string(before.size())),
              std::string::npos)
        << *outcome.earlierSave;
    EXPECT_TRUE(sameBytes(saved(), before + "CAS ZAPISU : 02:00:00\r\nZAPIS HODNOT : \r\nnew\r\n"));
    EXPECT_FALSE(notesLeft());
}

// What the note can tell of a file changed since: a file at the length the save would have
// left is whole; one shorter than before, longer than that, or with other bytes where the
// record began was changed by something else, stays as it is, is said, and the next record
// starts on a line of its own.
TEST_F(CutShort, AFileChangedSinceIsLeftAsItIsAndTheNextRecordStartsOnANewLine) {
    const std::string cut = saved();
    const struct {
        const char* name;
        std::function<std::string()> change;  // what the file then holds
        bool said;
    } rows[] = {
        {"made whole", [&] { return cut + piece + "\r\n"; }, false},
        {"shortened", [&] { return before.substr(0, before.size() - 4); }, true},
        {"grown past the record's end", [&] { return cut + std::string(2 << 20, 'x'); }, true},
        {"rewritten where the record began",
         [&] { return before + "X" + cut.substr(before.size() + 1); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row needs its own killed save, since the save before has used up the note. This
        // writes the file anew as well.
        SetUp();
        const std::string changed = row.change();
        std::ofstream("DATA.TXT", std::ios::binary) << changed;
        const reading::SaveOutcome outcome = reading::saveValue(window, fixedClock(2, 0, 0));
        const std::string next = "CAS ZAPISU : 02:00:00\r\nZAPIS HODNOT : \r\n\r\n";
        EXPECT_EQ(outcome.earlierSave.has_value(), row.said);
        if (row.said) {
            EXPECT_NE(outcome.earlierSave->find("zůstal, jak je"), std::string::npos);
            // These three files end in the middle of a line: "shortened" has lost the end of its
            // last one, and the others stop after a "1" or an "x". Hence the CRLF before the next
            // record.
            EXPECT_TRUE(sameBytes(saved(), changed + "\r\n" + next));
        } else {
            EXPECT_TRUE(sameBytes(saved(), changed + next));
        }
        EXPECT_FALSE(notesLeft());
    }
}

TEST_F(ValueLog, AWholeSaveLeavesNoNoteAndAFreshTime) {
    const auto started = fs::file_time_type::clock::now();
    // As large as what the killed save above got written, so a save of that size is seen to clear
    // up after itself when it isn't interrupted.
    window.received = std::string(3u << 20, 'x');
    EXPECT_FALSE(reading::saveValue(window, fixedClock(1, 1, 1)).earlierSave);
    EXPECT_TRUE(!fs::exists(cache) || fs::is_empty(cache));
    // A second is allowed because file times can be coarser than the clock and lie a little before
    // it.
    EXPECT_GE(fs::last_write_time("DATA.TXT"), started - std::chrono::seconds(1));
    // A note wrongly left by the first save would show here, as a message about an earlier save.
    EXPECT_FALSE(reading::saveValue(window, fixedClock(1, 1, 2)).earlierSave);
    EXPECT_EQ(savedRecords(saved()).size(), 2u);
}

}  // namespace
