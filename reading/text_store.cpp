// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "file_path.h"
#include "store_space.h"
#include "write_all.h"

namespace reading {

namespace {

// Addresses, not memory: 256 GiB is months of a line at 115200 baud without a pause.
constexpr std::size_t kWantedReservation = std::size_t{1} << 38;
// Where the address space is short (`ulimit -v`), a smaller range still holds hours of text.
constexpr std::size_t kSmallestReservation = std::size_t{16} << 20;
constexpr std::size_t kMemoryStep = std::size_t{16} << 20;  // memory is mapped this much at a time
constexpr std::size_t kWritePiece = std::size_t{1} << 20;   // what a save writes at once
// Each read of the file through the addresses leaves its pages (whole large folios, on newer
// kernels) in the program's resident memory; they are let go of after this much more arrived.
constexpr std::size_t kLetGoStep = std::size_t{16} << 20;
// Of the addresses left beside the window's headroom, the text takes this share; the rest is for
// what is kept in memory beside it (the line index, which needs far less).
constexpr std::size_t kTextEighths = 7;
constexpr std::size_t kHeadroom = store_space::kWindowHeadroom;

using store_space::pageSize;

std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

}  // namespace

std::string defaultCacheFolder() { return store_space::cacheFolder(); }

TextStore::TextStore(const std::string& folder) : folder_(folder) {
    reserveAddresses();
    if (base_ != nullptr) openFile();
}

// The text's share of the addresses left beside the window's headroom, at most kWantedReservation
// and at least the smallest worth having; without even those, the store holds nothing and says
// so at the first append. Where that many can't be had in one range, fewer.
void TextStore::reserveAddresses() {
    const std::size_t share = store_space::addressesToShare() / 8 * kTextEighths;
    reserved_ = std::min(kWantedReservation, share / kMemoryStep * kMemoryStep);
    for (; reserved_ >= kSmallestReservation; reserved_ /= 2) {
        base_ = store_space::reserve(reserved_, kHeadroom);
        if (base_ != nullptr) return;
    }
    reserved_ = 0;
}

TextStore::~TextStore() {
    if (base_ != nullptr) store_space::release(base_, reserved_);
    if (fd_ >= 0) store_space::closeFile(fd_);
}

void TextStore::openFile() {
    int error = ENOENT;
    if (!folder_.empty()) {
        std::error_code made;
        std::filesystem::create_directories(fileSystemPath(folder_), made);
        fd_ = store_space::openNamelessFile(folder_);
        // Where the folder could not be made, that is the reason, not the open's "no such
        // folder" that follows from it.
        error = made ? made.value() : errno;
    }
    if (fd_ >= 0) {
        mapFileOverEverything();
        if (inFile()) return;
        error = errno;
        store_space::closeFile(fd_);
        fd_ = -1;
    }
    spillToMemory(error);
}

void TextStore::mapFileOverEverything() {
    // Beyond the file's end nothing is read: size_ never passes it while the file holds all.
    if (!store_space::mapFile(base_, reserved_, fd_)) {
        memoryFrom_ = 0;  // the reservation is lost: memory maps over it from the start
        memoryEnd_ = 0;
        return;
    }
    memoryFrom_ = kNone;
}

std::size_t TextStore::append(std::string_view bytes) {
    const std::size_t from = size_;
    const bool fits = bytes.size() <= reserved_ - size_;
    bytes = bytes.substr(0, reserved_ - size_);
    if (inFile()) {
        bytes.remove_prefix(appendToFile(bytes));
        if (size_ - letGoAt_ >= kLetGoStep) {
            letGoOfFilePages(0, size_);
            letGoAt_ = size_;
        }
        if (!bytes.empty() && !spillToMemory(errno)) return refuse(from, ENOMEM);
    }
    if (!bytes.empty()) {
        if (!mapMemoryUpTo(size_ + bytes.size())) return refuse(from, ENOMEM);
        std::memcpy(base_ + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    return fits ? size_ - from : refuse(from, 0);
}

std::size_t TextStore::refuse(std::size_t from, int error) {
    full_ = Full{reserved_, error};
    return size_ - from;
}

// How many of `bytes` reached the file; errno says why the rest did not.
std::size_t TextStore::appendToFile(std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const long long n =
            store_space::writeAt(fd_, bytes.data() + written, bytes.size() - written, size_);
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
        size_ += static_cast<std::size_t>(n);
        fileBytes_ = size_;
    }
    return written;
}

// From here on the bytes go to memory, mapped in over the file from the page that holds the
// file's end; that page's bytes from the file are carried over first. False, with the file
// still holding everything, when there is no memory for it.
bool TextStore::spillToMemory(int error) {
    const std::size_t from = size_ / pageSize() * pageSize();
    const std::size_t carriedSize = size_ - from;
    const std::unique_ptr<char[]> carried(new (std::nothrow) char[carriedSize + 1]);
    if (carried == nullptr) return false;
    std::memcpy(carried.get(), base_ + from, carriedSize);
    memoryFrom_ = memoryEnd_ = from;
    if (!mapMemoryUpTo(size_)) {
        mapFileOverEverything();
        return false;
    }
    std::memcpy(base_ + memoryFrom_, carried.get(), carriedSize);
    spill_ = Spill{folder_, error};
    return true;
}

bool TextStore::mapMemoryUpTo(std::size_t end) {
    if (end <= memoryEnd_) return true;
    const std::size_t newEnd = std::min(roundUp(end, kMemoryStep), reserved_);
    if (!store_space::mapMemory(base_, reserved_, fd_, memoryEnd_, newEnd - memoryEnd_, kHeadroom))
        return false;
    memoryEnd_ = newEnd;
    return true;
}

void TextStore::clear() {
    if (fd_ >= 0 && store_space::emptyFile(fd_, base_, reserved_)) {
        mapFileOverEverything();
    } else if (base_ != nullptr) {
        // Memory given back by mapping nothing over it, which does not fail for want of memory.
        store_space::unmapAll(base_, reserved_);
        memoryFrom_ = memoryEnd_ = 0;
    }
    size_ = fileBytes_ = letGoAt_ = 0;
    spill_.reset();
    full_ = {};
}

std::optional<TextStore::Spill> TextStore::takeSpill() {
    std::optional<Spill> taken;
    taken.swap(spill_);
    return taken;
}

// The pages of the file between the two offsets leave the program's resident memory; they stay
// in the file (and the kernel's cache) and come back when read again. Memory is never let go of
// this way: its pages would come back empty.
void TextStore::letGoOfFilePages(std::size_t from, std::size_t to) const {
    const std::size_t fromPage = from / pageSize() * pageSize();
    const std::size_t toPage = std::min({to, fileBytes_, memoryFrom_}) / pageSize() * pageSize();
    if (fromPage < toPage) store_space::letGoOfFilePages(base_ + fromPage, toPage - fromPage);
}

// From the addresses, a piece at a time: a write copies into whole pages of the output
// wherever the record starts in it, where copy_file_range, from a file offset that does not
// line up with the output's, took about 40 % longer. The pages read from the file are let go
// after each piece, so that a save of the whole text costs no more memory than a piece.
bool TextStore::writeTo(int fd, std::size_t from, std::size_t to) const {
    to = std::min(to, size_);
    for (std::size_t at = std::min(from, to); at < to;) {
        const std::size_t piece = std::min(to - at, kWritePiece);
        if (!writeAll(fd, {base_ + at, piece})) return false;
        letGoOfFilePages(at, at + piece);
        at += piece;
    }
    return true;
}

}  // namespace reading
