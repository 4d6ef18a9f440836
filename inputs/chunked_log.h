// SPDX-License-Identifier: GPL-3.0-or-later
// The summaries' storage: logs of fixed-size records that only grow, in chunks of 64 KiB. A
// chunk is filled in memory and then goes into one text store shared by all the logs (a file
// in the cache folder, by the store's rules: see reading::TextStore), where it stays at the
// same address; a chunk the store can't take stays in memory. Room is made before the bytes
// that bring records go in, so that running out of memory refuses them as the line index does.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text_store.h"

namespace inputs {

class SummaryStore {
public:
    explicit SummaryStore(std::string folder) : folder_(std::move(folder)) {}
    // Where the store holds `chunk` now; null when it can't.
    const char* put(std::string_view chunk);
    void clear();
    std::size_t size() const { return store_ ? store_->size() : 0; }

private:
    std::string folder_;
    std::optional<reading::TextStore> store_;  // made at the first chunk
};

class ChunkedLog {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

    ChunkedLog(SummaryStore& store, std::size_t recordSize);

    // Room for `records` more records without taking memory; false when there is none.
    bool makeRoomFor(std::size_t records);
    // After makeRoomFor: never fails.
    void append(const void* record) {
        std::memcpy(current_ + fill_ * recordSize_, record, recordSize_);
        if (++fill_ == perChunk_) nextChunk();
        ++count_;
    }
    void read(std::size_t index, void* record) const {
        std::memcpy(record, at(index), recordSize_);
    }
    const char* at(std::size_t index) const {
        return chunks_[index / perChunk_] + index % perChunk_ * recordSize_;
    }
    std::size_t size() const { return count_; }
    void clear();

    // What it takes in memory, and what it put into the store.
    std::size_t memoryBytes() const;
    std::size_t storedBytes() const { return storedChunks_ * perChunk_ * recordSize_; }

private:
    void nextChunk();

    SummaryStore& store_;
    std::size_t recordSize_;
    std::size_t perChunk_;
    std::vector<const char*> chunks_;  // where each chunk is, the last being `current_`
    char* current_ = nullptr;
    std::size_t fill_ = 0;  // records in the current chunk
    std::size_t count_ = 0;
    std::size_t storedChunks_ = 0;
    std::vector<std::unique_ptr<char[]>> spare_;     // chunks made ready before they are needed
    std::vector<std::unique_ptr<char[]>> inMemory_;  // the current chunk, and those refused
};

}  // namespace inputs
