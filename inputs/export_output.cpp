// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "export_file.h"
#include "write_all.h"

namespace inputs {

// Buffers output and writes it to a temporary file, which takes the final name in finish() once
// synced and closed. A full buffer goes through flush(), and a failure through fail(). After one,
// output is still accepted but dropped, so callers may check at the end.
ExportOutput::ExportOutput(std::string path) : path_(std::move(path)), buffer_(kBuffer) {
    fd_ = export_file::createBeside(path_, temporary_);
    if (fd_ < 0) error_ = errno;
}

ExportOutput::~ExportOutput() { discard(); }

char* ExportOutput::reserve(std::size_t bytes) {
    if (buffer_.size() - used_ < bytes) flush();
    return buffer_.data() + used_;
}

void ExportOutput::append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == buffer_.size()) flush();
        const std::size_t part = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), part);
        used_ += part;
        bytes.remove_prefix(part);
    }
}

void ExportOutput::flush() {
    if (error_ == 0 && !reading::writeAll(fd_, std::string_view(buffer_.data(), used_))) fail();
    // Counted and emptied after a failure too, so that reserve() still has its room.
    flushed_ += used_;
    used_ = 0;
}

void ExportOutput::fail() {
    // Taken before discard(), whose own calls may change errno.
    error_ = errno;
    discard();
}

bool ExportOutput::finish() {
    flush();
    if (error_ != 0) return false;
    const int fd = std::exchange(fd_, -1);
    if (!export_file::syncAndClose(fd) || !export_file::replace(temporary_, path_)) fail();
    // After a rename there is no temporary left for the destructor to remove.
    temporary_.clear();
    return error_ == 0;
}

void ExportOutput::discard() {
    if (fd_ >= 0 || !temporary_.empty()) export_file::discard(fd_, temporary_);
    fd_ = -1;
    temporary_.clear();
}

}  // namespace inputs
