// SPDX-License-Identifier: GPL-3.0-or-later
// The received bytes in one unbroken range of addresses, so that any part of them reads as a
// string_view, however much is held. Behind the range is a file in the user's cache folder that
// no other program can open and that is gone when the program ends, however it ends; the kernel
// pages it out and reads it back, so what is held costs disk, not memory. When that file can't
// be had or written (no folder, a full disk), the rest is held in memory: nothing is dropped.
// When neither the addresses nor memory can take more, an append holds nothing and says so:
// what is held stays, and a clear makes room again. Memory is taken only while some is left
// beside it, so that the program can still tell the user and save what is held.
#pragma once

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reading {

// $XDG_CACHE_HOME/cd4021-reader, else ~/.cache/cd4021-reader (on Windows
// %LOCALAPPDATA%\cd4021-reader), as UTF-8 text; empty when neither is known.
std::string defaultCacheFolder();

class TextStore {
public:
    // The file goes into `folder`, which is made if missing; an empty `folder` holds in memory.
    // Fewer addresses are reserved where the address space is short (`ulimit -v`).
    explicit TextStore(const std::string& folder = defaultCacheFolder());
    ~TextStore();
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // How many of `bytes` it holds: all, or fewer when no more fit, and then full() says why.
    std::size_t append(std::string_view bytes);
    // Empties the store and gives its disk and memory back.
    void clear();

    std::string_view bytes() const { return {base_, size_}; }
    std::size_t size() const { return size_; }

    // Writes bytes [from, to) to `fd` at its offset, holding no more of them in memory than a
    // megabyte at a time. False, with errno set, when a write fails.
    bool writeTo(int fd, std::size_t from, std::size_t to) const;

    // Once after the bytes began to go to memory: the folder, and the error that sent them there.
    struct Spill {
        std::string folder;
        int error = 0;
    };
    std::optional<Spill> takeSpill();

    // Why an append held less than it was given: every reserved address is used (`reserved`
    // bytes; `error` 0), or memory could not grow (`error` ENOMEM). Reset by clear().
    struct Full {
        std::size_t reserved = 0;
        int error = 0;
    };
    const Full& full() const { return full_; }
    // For what holds more beside the bytes (an index of them) and could not grow.
    void refuseForWantOfMemory() { refuse(size_, ENOMEM); }
    // The file's pages between the two offsets leave the resident memory, for a reader that
    // read them after they were appended; memory holding the text stays.
    void letGoOfFilePages(std::size_t from, std::size_t to) const;

private:
    bool inFile() const { return memoryFrom_ == kNone; }
    void reserveAddresses();
    void openFile();
    std::size_t appendToFile(std::string_view bytes);
    bool spillToMemory(int error);
    bool mapMemoryUpTo(std::size_t end);
    void mapFileOverEverything();
    std::size_t refuse(std::size_t from, int error);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::string folder_;
    int fd_ = -1;
    char* base_ = nullptr;
    std::size_t reserved_ = 0;  // addresses held for the text
    std::size_t size_ = 0;
    std::size_t fileBytes_ = 0;   // the first bytes, which are in the file
    std::size_t memoryFrom_ = 0;  // where memory takes over from the file (kNone: it hasn't)
    std::size_t memoryEnd_ = 0;   // the end of the memory mapped so far
    std::size_t letGoAt_ = 0;     // the size when the file's pages were last let go of
    std::optional<Spill> spill_;
    Full full_;
};

}  // namespace reading
