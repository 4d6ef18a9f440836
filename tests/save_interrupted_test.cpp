// SPDX-License-Identifier: GPL-3.0-or-later
// A save ended by SIGKILL at any instant: stopped after each of its system calls in turn (under
// ptrace), and at random instants in the middle of its writes. Each time the next save must
// leave only whole records, every one starting at a line's start. And the note's place holding
// what is not a note: never waited for, never used, and said.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "in_child.h"
#include "same_bytes.h"
#include "saved_records.h"
#include "temp_dir.h"
#include "test_bytes.h"
#include "value_log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBefore = "CAS ZAPISU : 00:00:00\r\nZAPIS HODNOT : \r\nearlier\r\n";
const std::string kHeader = "CAS ZAPISU : 01:00:00\r\nZAPIS HODNOT : \r\n";
const std::string kNext = "CAS ZAPISU : 02:00:00\r\nZAPIS HODNOT : \r\n137\r\n\r\n";

// A record of values over `pieces` writes of `piece`, and the bytes it leaves when whole.
reading::Appending valuesRecord(const std::string& piece, int pieces,
                                const std::function<void()>& afterWriting = {}) {
    return {kHeader, pieces * piece.size() + 2, [&piece, pieces, afterWriting](int fd) {
                for (int i = 0; i < pieces; ++i)
                    if (!reading::writeAll(fd, piece)) return false;
                const bool ended = reading::writeAll(fd, "\r\n");
                if (afterWriting) afterWriting();
                return ended;
            }};
}

std::string wholeRecord(const std::string& piece, int pieces) {
    std::string record = kHeader;
    for (int i = 0; i < pieces; ++i) record += piece;
    return record + "\r\n";
}

// What a script that reads DATA.TXT sees: every "CAS ZAPISU" at a line's start, and the file
// nothing but whole records.
void expectOnlyWholeRecords(const std::string& file) {
    for (std::size_t at = file.find("CAS ZAPISU"); at != std::string::npos;
         at = file.find("CAS ZAPISU", at + 1))
        EXPECT_TRUE(at == 0 || file[at - 1] == '\n') << "a record starts in a line at " << at;
    std::string rebuilt;
    for (const SavedRecord& record : savedRecords(file))
        rebuilt += "CAS ZAPISU : " + record.time + "\r\nZAPIS HODNOT : \r\n" + record.text + "\r\n";
    EXPECT_TRUE(sameBytes(file, rebuilt));
}

// One byte through a pipe, from a child to the test.
void say(int fd, char byte) {
    if (write(fd, &byte, 1) != 1) _exit(2);
}
void hear(int fd) {
    char byte;
    if (read(fd, &byte, 1) != 1) ADD_FAILURE() << "the child said nothing";
}

struct SaveKilled : testing::Test {
    TempDir dir;
    const std::string notes = (dir.path() / "notes").string();
    int cutBack = 0, whole = 0, untouched = 0;

    void SetUp() override { std::ofstream("DATA.TXT", std::ios::binary) << kBefore; }

    // The save after the killed one: only whole records; the killed one cut back, and said,
    // when it had reached the file only in part, and left as it is when wholly or not at all;
    // no note left.
    void saveNextAndCheck(const std::string& killedWhole) {
        const std::uintmax_t killedAt = fs::file_size("DATA.TXT");
        const reading::SaveOutcome outcome =
            reading::appendWhole("DATA.TXT", writing(kNext), notes);
        const std::string file = fileBytes("DATA.TXT");
        EXPECT_FALSE(outcome.failure);
        expectOnlyWholeRecords(file);
        if (killedAt == kBefore.size()) {
            EXPECT_TRUE(sameBytes(file, kBefore + kNext));
            EXPECT_FALSE(outcome.earlierSave) << *outcome.earlierSave;
            ++untouched;
        } else if (killedAt == kBefore.size() + killedWhole.size()) {
            EXPECT_TRUE(sameBytes(file, kBefore + killedWhole + kNext));
            EXPECT_FALSE(outcome.earlierSave) << *outcome.earlierSave;
            ++whole;
        } else {
            EXPECT_TRUE(sameBytes(file, kBefore + kNext)) << "killed at " << killedAt << " bytes";
            ASSERT_TRUE(outcome.earlierSave);
            EXPECT_NE(outcome.earlierSave->find("zkrácen zpět"), std::string::npos)
                << *outcome.earlierSave;
            ++cutBack;
        }
        EXPECT_TRUE(fs::is_empty(notes));
        std::ofstream("DATA.TXT", std::ios::binary) << kBefore;
    }
};

// Runs `body` in a child traced by this process, and kills the child at its `stop`-th stop
// at a system call's entry or exit. False when the child ended before it got that far.
bool killedAtSystemCall(int stop, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    long pass = 0;  // a signal the child got, handed on to it
    for (int stops = 0;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, pass);
        pass = 0;
        if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80))
            pass = WSTOPSIG(status);
        else if (++stops == stop)
            break;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return true;
}

TEST_F(SaveKilled, AfterEachOfItsSystemCallsTheNextSaveLeavesOnlyWholeRecords) {
    const std::string piece = repeated("137\r\n", 256 << 10);  // a piece ends inside a value
    int stop = 1;
    for (; stop < 5000 &&
           killedAtSystemCall(
               stop, [&] { reading::appendWhole("DATA.TXT", valuesRecord(piece, 3), notes); });
         ++stop) {
        SCOPED_TRACE("killed at its system call stop " + std::to_string(stop));
        saveNextAndCheck(wholeRecord(piece, 3));
        if (HasFailure()) break;
    }
    std::printf("killed at %d stops: %d cut back, %d left whole, %d before any write\n", stop - 1,
                cutBack, whole, untouched);
    EXPECT_GE(cutBack, 3);  // after the header and after each but the last piece, at least
    EXPECT_GT(whole, 0);
}

// Killed from outside at random instants while it writes, inside a write too (where the
// kernel stops a long one part way), or while it syncs.
TEST_F(SaveKilled, AtRandomInstantsTheNextSaveLeavesOnlyWholeRecords) {
    const std::string piece = repeated("137\r\n", 1 << 20);
    constexpr int kPieces = 24;
    // Each child says when it starts to save; the first also when its writes are done, to
    // spread the kills over the time they take.
    const auto saveInChild = [&](bool sayWhenWritten, int(&ends)[2]) {
        if (pipe(ends) != 0) ADD_FAILURE() << "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            say(ends[1], 's');
            reading::appendWhole("DATA.TXT",
                                 valuesRecord(piece, kPieces,
                                              [&] {
                                                  if (sayWhenWritten) say(ends[1], 'w');
                                              }),
                                 notes);
            _exit(0);
        }
        hear(ends[0]);
        return child;
    };
    int ends[2];
    const pid_t measured = saveInChild(true, ends);
    const auto started = Clock::now();
    hear(ends[0]);
    const auto writing = Clock::now() - started;
    waitpid(measured, nullptr, 0);
    close(ends[0]);
    close(ends[1]);
    std::ofstream("DATA.TXT", std::ios::binary) << kBefore;

    std::mt19937 random(28);
    std::uniform_int_distribution<long long> within(
        0, std::chrono::duration_cast<std::chrono::microseconds>(writing).count() * 5 / 4);
    for (int kill = 0; kill < 30; ++kill) {
        const auto delay = std::chrono::microseconds(within(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " µs");
        const pid_t child = saveInChild(false, ends);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ends[0]);
        close(ends[1]);
        saveNextAndCheck(wholeRecord(piece, kPieces));
        if (HasFailure()) break;
    }
    std::printf("writes took %lld µs; 30 kills: %d cut back, %d left whole, %d before any write\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(writing).count()),
                cutBack, whole, untouched);
    EXPECT_GT(cutBack, 0);
}

std::string notePathOf(const std::string& notes, const char* file) {
    struct stat status {};
    stat(file, &status);
    return notes + "/save-" + std::to_string(status.st_dev) + "-" + std::to_string(status.st_ino);
}

// What lies where the note goes, when it is not a note: the save neither waits for it (a FIFO
// nobody writes) nor reads or writes through it, says what it is, and, as nothing tells whether
// an earlier save was cut short, starts its record on a line of its own.
TEST(SaveNotePlace, WhatIsNotANoteIsNeitherWaitedForNorUsedAndIsSaid) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type stays;
        const char* says;
    } rows[] = {
        {"a FIFO", [](const fs::path& at) { mkfifo(at.c_str(), 0600); }, fs::file_type::fifo,
         "roura (FIFO)"},
        {"a link to a file", [](const fs::path& at) { fs::create_symlink("../elsewhere", at); },
         fs::file_type::symlink, "symbolický odkaz"},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory,
         "složka"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string notes = (dir.path() / "notes").string();
        std::ofstream("DATA.TXT", std::ios::binary) << "137\r\n1";
        std::ofstream("elsewhere", std::ios::binary) << "12 30 2\nxy";
        fs::create_directory(notes);
        const fs::path note = notePathOf(notes, "DATA.TXT");
        row.make(note);
        EXPECT_TRUE(passesInChild([&] {
            alarm(5);  // a save held in open() ends here
            const reading::SaveOutcome outcome =
                reading::appendWhole("DATA.TXT", writing(kNext), notes);
            const bool said = outcome.earlierSave &&
                              outcome.earlierSave->find(note.string()) != std::string::npos &&
                              outcome.earlierSave->find(row.says) != std::string::npos;
            if (!said) std::fprintf(stderr, "said: %s\n", outcome.earlierSave.value_or("").c_str());
            return !outcome.failure && said;
        }));
        EXPECT_EQ(fileBytes("DATA.TXT"), "137\r\n1\r\n" + kNext);
        EXPECT_EQ(fs::symlink_status(note).type(), row.stays);
        EXPECT_EQ(fileBytes("elsewhere"), "12 30 2\nxy");
    }
}

}  // namespace
