// SPDX-License-Identifier: GPL-3.0-or-later
// The system side of appending to the value log, and of the note a save keeps while it
// appends: opening, locking, syncing and cutting back the file, and the file's identity and
// modification time that the note goes by.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

namespace reading::append_file {

enum class Kind { Regular, Fifo, Socket, Device, Other };

// `path` opened for appending, created if missing, without waiting for a reader of a FIFO: a
// descriptor for write(), or -1 with errno set.
int openForAppend(const char* path);
// What is at `path`, for an open that failed with ENXIO; nothing when it can't be told.
std::optional<Kind> kindAt(const char* path);
// False, with errno set, when the open file can't be looked at.
bool kindOf(int fd, Kind& kind);

enum class Lock { Taken, NotSupported, HeldElsewhere, Failed };
// An exclusive lock on the whole file, without waiting; errno set when Failed.
Lock tryLock(int fd);

// What was written is on disk. True too for files that can't be synced (a pipe).
bool syncData(int fd);
bool lengthOf(int fd, std::uint64_t& length);
bool cutBackTo(int fd, std::uint64_t length);
bool closeFile(int fd);

// A name for the file behind `fd` that no other file has while it exists; empty when unknown.
std::string identityOf(int fd);
bool currentTime(timespec& now);
bool modifiedTime(int fd, timespec& time);
// Sets the file's modification time to `time`, or to now when null.
bool setModified(int fd, const timespec* time);

// `text` written to `path` (in `folder`) and on disk, name and all, before this returns true.
bool writeDurably(const std::string& folder, const std::string& path, const std::string& text);
std::FILE* openToRead(const std::string& path);
void removeFile(const std::string& path);

}  // namespace reading::append_file
