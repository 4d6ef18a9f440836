// SPDX-License-Identifier: GPL-3.0-or-later
// The system side of appending to the value log, and of the note a save keeps while it
// appends: opening, locking, reading back, syncing and cutting back the file, its identity, and
// the note's own file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reading::append_file {

enum class Kind { Regular, Fifo, Socket, Device, Folder, Link, Other };

// `path` opened for appending and for reading back, created if missing, without waiting for a
// reader of a FIFO: a descriptor, or -1 with errno set.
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
// Up to `count` bytes from `offset` on, fewer where the file ends there, without moving the
// offset that appends go by.
bool readAt(int fd, std::uint64_t offset, std::size_t count, std::string& bytes);
bool cutBackTo(int fd, std::uint64_t length);
bool closeFile(int fd);

// A name for the file behind `fd` that no other file has while it exists; empty when unknown.
std::string identityOf(int fd);

// How the save's note went. It is opened without following a link and without waiting (for
// the writer or the reader of a FIFO planted at its name), and only a regular file is taken.
enum class Note { Done, Missing, NotRegular, Failed };
// At most `most` bytes of the note at `path`; `kind` tells what is there when NotRegular.
Note readNote(const std::string& path, std::size_t most, std::string& text, Kind& kind);
// `text` written to `path` (in `folder`) and on disk, name and all, when Done.
Note writeNote(const std::string& folder, const std::string& path, const std::string& text,
               Kind& kind);
void removeFile(const std::string& path);

}  // namespace reading::append_file
