// SPDX-License-Identifier: GPL-3.0-or-later
// The store behind the received text: a nameless file in the cache folder, memory when the file
// can't take more, and writes from it that give back every byte.
#include "text_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failed_write_signals.h"
#include "in_child.h"
#include "store_space.h"
#include "temp_dir.h"
#include "test_bytes.h"

namespace {

using reading::TextStore;

// What of the program's open files lies in `folder`: the store's, if it has one there.
std::optional<struct stat> openFileIn(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (unreadable || target.rfind(folder.string() + "/", 0) != 0) continue;
        struct stat file {};
        if (stat(entry.path().c_str(), &file) == 0) return file;
    }
    return std::nullopt;
}

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>("0123456789\r\n"[i % 12]);
    return bytes;
}

// What writeTo puts into a file opened with `flags`, read back.
std::string writtenTo(const TextStore& store, int flags, std::size_t from, std::size_t to) {
    const int fd = open("written", O_WRONLY | O_CREAT | O_TRUNC | flags, 0600);
    EXPECT_TRUE(store.writeTo(fd, from, to));
    close(fd);
    return fileBytes("written");
}

// A figure of this process from /proc/self/status, in bytes ("VmSize", "VmData").
std::size_t ownSize(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) << 10;
    return 0;
}

// The same with `resource` limited to `extra` bytes more than the child uses (`field`).
bool passesWithLimit(int resource, const std::string& field, std::size_t extra,
                     const std::function<bool()>& body) {
    return passesInChild([&] {
        const rlim_t limit = ownSize(field) + extra;
        const rlimit limited{limit, limit};
        return setrlimit(resource, &limited) == 0 && body();
    });
}

TEST(TextStore, HoldsTheTextInAFileWithNoNameThatClearEmpties) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "cache" / "cd4021-reader";
    TextStore store(folder.string());
    const std::string text = pattern(300000);
    for (std::size_t at = 0; at < text.size(); at += 4096) store.append(text.substr(at, 4096));
    EXPECT_TRUE(store.bytes() == text);
    EXPECT_TRUE(std::filesystem::is_empty(folder));  // nothing to outlive the program
    const auto file = openFileIn(folder);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->st_size, static_cast<off_t>(text.size()));
    EXPECT_FALSE(store.takeSpill().has_value());

    store.clear();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(openFileIn(folder)->st_blocks, 0);
    store.append("after");
    EXPECT_EQ(store.bytes(), "after");
}

TEST(TextStore, WithoutAFolderItHoldsInMemoryAndSaysSoOnce) {
    TempDir dir;
    std::ofstream("not-a-folder") << "x";
    TextStore store((dir.path() / "not-a-folder" / "cache").string());
    const std::string text = pattern(40u << 20);  // past one step of memory
    store.append(text.substr(0, 100));
    store.append(text.substr(100));
    EXPECT_TRUE(store.bytes() == text);
    const auto spill = store.takeSpill();
    ASSERT_TRUE(spill.has_value());
    EXPECT_EQ(spill->folder, (dir.path() / "not-a-folder" / "cache").string());
    EXPECT_EQ(spill->error, ENOTDIR);
    EXPECT_FALSE(store.takeSpill().has_value());
    EXPECT_TRUE(writtenTo(store, 0, 0, text.size()) == text);
}

// The cache folder's parent can't be written: that is the reason given, not the "no such
// folder" that the open after it meets.
TEST(TextStore, AFolderThatCantBeMadeIsReportedForWhatStoppedIt) {
    TempDir dir;
    std::filesystem::create_directory("locked");
    std::filesystem::permissions(
        "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const std::string folder = (dir.path() / "locked" / "cache" / "cd4021-reader").string();
    EXPECT_TRUE(passesInChild([&] {
        // Root writes into read-only folders, so the store runs as an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
        TextStore store(folder);
        store.append("x");
        const auto spill = store.takeSpill();
        return spill && spill->error == EACCES && store.bytes() == "x";
    }));
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
}

// A file size limit makes the disk "full" part way through an append; with the signals as the
// program sets them, that is an error, not the end of the program.
TEST(TextStore, WhenTheFileFillsUpTheRestGoesToMemoryAndNothingIsLost) {
    TempDir dir;
    EXPECT_TRUE(passesInChild([&] {
        const rlimit limit{3 * 4096 + 100, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        reading::letFailedWritesReturnErrors();
        TextStore store(dir.path().string());
        const std::string text = pattern(50000);
        for (std::size_t at = 0; at < text.size(); at += 997) store.append(text.substr(at, 997));
        const auto spill = store.takeSpill();
        const bool same = store.bytes() == text && spill && spill->error == EFBIG &&
                          !store.takeSpill().has_value();
        // Written back across where the file ends and memory begins, to a file and from it.
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        return same && writtenTo(store, 0, 0, text.size()) == text &&
               writtenTo(store, 0, 5000, 20000) == text.substr(5000, 15000);
    }));
}

// Appends a megabyte at a time until the store holds less than it is given; true when what it
// holds is exactly what it was given up to there.
bool fillsUp(TextStore& store) {
    const std::string piece = pattern(1u << 20);
    std::size_t given = 0;
    for (std::size_t held = piece.size(); held == piece.size(); given += held)
        held = store.append(piece);
    if (store.size() != given) return false;
    for (std::size_t at = 0; at < given; at += piece.size())
        if (store.bytes().substr(at, piece.size()) != std::string_view(piece).substr(0, given - at))
            return false;
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressesAreTheSanitizers = true;  // it reserves terabytes of shadow
#else
constexpr bool kAddressesAreTheSanitizers = false;
#endif

// Under `ulimit -v` the text takes most of what is left beside the window's headroom; when
// those addresses are all used, an append holds what still fits and says so, and a clear makes
// room again.
TEST(TextStore, WhenItsAddressesAreUsedUpItHoldsWhatFitsAndClearMakesRoom) {
    if (kAddressesAreTheSanitizers) GTEST_SKIP() << "the address space is the sanitizer's";
    TempDir dir;
    constexpr std::size_t kLeft = std::size_t{200} << 20;
    EXPECT_TRUE(passesWithLimit(RLIMIT_AS, "VmSize", kLeft, [&] {
        TextStore store(dir.path().string());
        const bool filled = fillsUp(store);
        const TextStore::Full full = store.full();
        const std::size_t shared = kLeft - reading::store_space::kWindowHeadroom;
        const bool told = full.error == 0 && full.reserved == store.size() &&
                          full.reserved >= shared * 3 / 4 && full.reserved <= shared * 7 / 8;
        store.clear();
        return filled && told && store.append("again") == 5 && store.bytes() == "again" &&
               store.full().reserved == 0;
    }));
}

TEST(TextStore, WithNoAddressesToReserveItStartsAndHoldsNothing) {
    if (kAddressesAreTheSanitizers) GTEST_SKIP() << "the address space is the sanitizer's";
    TempDir dir;
    const std::size_t left = reading::store_space::kWindowHeadroom + (std::size_t{8} << 20);
    EXPECT_TRUE(passesWithLimit(RLIMIT_AS, "VmSize", left, [&] {
        TextStore store(dir.path().string());
        return store.append("x") == 0 && store.size() == 0 && store.full().reserved == 0;
    }));
}

// Held in memory (no folder) under `ulimit -v`, while the rest of the program takes part of its
// headroom after the store was made, as the window does when it shows: memory put behind
// addresses already reserved takes no more of them, so it holds as much as a file would.
TEST(TextStore, InMemoryUnderAShortAddressSpaceItHoldsWhatFits) {
    if (kAddressesAreTheSanitizers) GTEST_SKIP() << "the address space is the sanitizer's";
    constexpr std::size_t kLeft = std::size_t{200} << 20;
    EXPECT_TRUE(passesWithLimit(RLIMIT_AS, "VmSize", kLeft, [] {
        TextStore store("");
        const std::size_t windowTakes = reading::store_space::kWindowHeadroom / 2;
        if (mmap(nullptr, windowTakes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
            return false;
        const bool filled = fillsUp(store);
        const std::size_t shared = kLeft - reading::store_space::kWindowHeadroom;
        return filled && store.full().error == 0 && store.size() >= shared * 3 / 4;
    }));
}

// Held in memory (no folder), with the memory a process may write limited (`ulimit -d`). The
// store stops while the rest of the program can still have the window's headroom: a window
// that is to say why needs some.
TEST(TextStore, WhenMemoryCantGrowItSaysSoAndKeepsWhatItHolds) {
    EXPECT_TRUE(passesWithLimit(
        RLIMIT_DATA, "VmData", reading::store_space::kWindowHeadroom + (136u << 20), [] {
            TextStore store("");
            const bool filled = fillsUp(store);
            const bool told = store.full().error == ENOMEM && store.size() >= (16u << 20);
            char* volatile room =
                new (std::nothrow) char[reading::store_space::kWindowHeadroom * 3 / 4];
            const bool roomLeft = room != nullptr;
            delete[] room;
            store.clear();
            return filled && told && roomLeft && store.append("again") == 5 &&
                   store.full().error == 0;
        }));
}

// To a file at any offset, to one opened for appending, and to a pipe.
TEST(TextStore, WritesEveryByteToAnyKindOfOutput) {
    TempDir dir;
    TextStore store(dir.path().string());
    const std::string text = pattern(3u << 20);
    store.append(text);
    EXPECT_TRUE(writtenTo(store, 0, 0, text.size()) == text);
    EXPECT_TRUE(writtenTo(store, O_APPEND, 0, text.size()) == text);
    EXPECT_TRUE(writtenTo(store, 0, 4095, 2u << 20) == text.substr(4095, (2u << 20) - 4095));
    EXPECT_EQ(writtenTo(store, 0, 10, text.size() + 99), text.substr(10));

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_TRUE(store.writeTo(pipeEnds[1], 0, 1000));
    close(pipeEnds[1]);
    std::string piped(2000, '\0');
    piped.resize(static_cast<std::size_t>(read(pipeEnds[0], piped.data(), piped.size())));
    close(pipeEnds[0]);
    EXPECT_EQ(piped, text.substr(0, 1000));
}

// A pipe whose reader has gone, with the signals as the program sets them: the write fails.
TEST(TextStore, WritingToAPipeWhoseReaderLeftFails) {
    TempDir dir;
    TextStore store(dir.path().string());
    store.append(pattern(100000));
    EXPECT_TRUE(passesInChild([&] {
        reading::letFailedWritesReturnErrors();
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return false;
        close(pipeEnds[0]);
        return !store.writeTo(pipeEnds[1], 0, store.size()) && errno == EPIPE;
    }));
}

}  // namespace
