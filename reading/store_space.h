// SPDX-License-Identifier: GPL-3.0-or-later
// The system side of the text store: a range of addresses, what is behind each part of it, and
// the file behind them that holds the text.
#pragma once

#include <cstddef>
#include <string>

namespace reading::store_space {

// What is kept beside the stores for the rest of the program: of addresses where they are limited
// (`ulimit -v`), and of memory while a store holds in memory (`ulimit -d`). Measured on the
// window with Qt's thread pool capped at one thread (app/program_start.cpp): its threads'
// stacks, the images it draws into, the notice that says the store is full, a save and a clear
// (BENCHMARKS.md). Every store asks here, so that all of them together leave the window this.
// The build sets it (reading/CMakeLists.txt): more under the sanitizers, whose allocator needs
// memory of its own beside the window's.
constexpr std::size_t kWindowHeadroom = std::size_t{CD4021_WINDOW_HEADROOM_MIB} << 20;

// How many more addresses the stores may take now with kWindowHeadroom left beside them; the
// largest size_t where the address space is not limited.
std::size_t addressesToShare();

std::size_t pageSize();

// The user's cache folder for this program; empty when it can't be told.
std::string cacheFolder();

// `size` addresses with nothing behind them, where `headroom` more could be had beside them
// for the rest of the program; null when they can't be had.
char* reserve(std::size_t size, std::size_t headroom);
// The addresses and whatever is behind them given back.
void release(char* base, std::size_t size);

// A file in `folder` that no other program can open and that is gone when the program ends,
// however it ends: its descriptor, or -1 with errno set.
int openNamelessFile(const std::string& folder);
void closeFile(int fd);
// Writes at `offset` of the file: how many bytes were written, or -1 with errno set.
long long writeAt(int fd, const char* bytes, std::size_t count, std::size_t offset);
// The file emptied, its disk given back; the addresses then hold nothing. False, errno set.
bool emptyFile(int fd, char* base, std::size_t size);

// The file, read-only, behind all of the `size` addresses from `base`. False, with errno set
// and the addresses holding nothing, when it can't be.
bool mapFile(char* base, std::size_t size, int fd);
// Memory, readable and writable, behind [at, at + count) of the range, what is before `at`
// staying readable as it was (the file, `fd`, or memory), where `headroom` more memory could be
// had beside it for the rest of the program. False, with the addresses held again, when there
// is no memory for both.
bool mapMemory(char* base, std::size_t size, int fd, std::size_t at, std::size_t count,
               std::size_t headroom);
// Nothing behind any of the addresses: no mapping in place of several, which needs no memory.
void unmapAll(char* base, std::size_t size);
// The file's pages in [at, at + count) leave the program's resident memory; they stay in the
// file and come back when read again.
void letGoOfFilePages(char* at, std::size_t count);

}  // namespace reading::store_space
