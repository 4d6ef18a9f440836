// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_log.h"

#include <algorithm>
#include <new>

namespace inputs {

const char* SummaryStore::put(std::string_view chunk) {
    if (!store_) store_.emplace(folder_);
    const std::size_t at = store_->size();
    if (store_->append(chunk) != chunk.size()) return nullptr;
    return store_->bytes().data() + at;
}

void SummaryStore::clear() {
    if (store_) store_->clear();
}

ChunkedLog::ChunkedLog(SummaryStore& store, std::size_t recordSize)
    : store_(store), recordSize_(recordSize), perChunk_(kChunkBytes / recordSize) {}

bool ChunkedLog::makeRoomFor(std::size_t records) {
    try {
        if (current_ == nullptr) {
            inMemory_.push_back(std::make_unique<char[]>(kChunkBytes));
            current_ = inMemory_.back().get();
            chunks_.push_back(current_);
        }
        const std::size_t chunksNeeded = (fill_ + records) / perChunk_;
        while (spare_.size() < chunksNeeded)
            spare_.push_back(std::make_unique<char[]>(kChunkBytes));
        // Doubled, so that growing them costs little.
        const auto makeRoom = [](auto& entries, std::size_t more) {
            if (entries.capacity() - entries.size() >= more) return;
            entries.reserve(std::max(entries.size() + more, 2 * entries.capacity()));
        };
        makeRoom(chunks_, chunksNeeded + 1);
        makeRoom(inMemory_, chunksNeeded + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The filled chunk goes into the store, and its memory takes the records that follow; where
// the store can't take it, it stays in memory, and a spare one made ready by makeRoomFor
// takes them.
void ChunkedLog::nextChunk() {
    if (const char* stored = store_.put({current_, perChunk_ * recordSize_})) {
        chunks_.back() = stored;
        ++storedChunks_;
    } else {
        inMemory_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        current_ = inMemory_.back().get();
    }
    chunks_.push_back(current_);
    fill_ = 0;
}

void ChunkedLog::clear() {
    chunks_.clear();
    inMemory_.clear();
    spare_.clear();
    current_ = nullptr;
    fill_ = count_ = storedChunks_ = 0;
}

std::size_t ChunkedLog::memoryBytes() const {
    return (inMemory_.size() + spare_.size()) * kChunkBytes +
           chunks_.capacity() * sizeof(const char*);
}

}  // namespace inputs
