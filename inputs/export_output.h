// SPDX-License-Identifier: GPL-3.0-or-later
// Where an export writes: a buffer in front of a temporary file beside the chosen name, renamed
// over the name once all of it is on disk. The first failure stops every later write and is
// kept for the message; a file not finished is removed with its output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inputs {

// Copies `text` to `at`, in room that ExportOutput::reserve gave; where it ends.
inline char* writeView(char* at, std::string_view text) {
    for (const char c : text) *at++ = c;
    return at;
}

class ExportOutput {
public:
    explicit ExportOutput(std::string path);
    ~ExportOutput();
    ExportOutput(const ExportOutput&) = delete;
    ExportOutput& operator=(const ExportOutput&) = delete;

    // Room for `bytes` at the buffer's end (at most kBuffer): write there, then give the end
    // back to commit().
    char* reserve(std::size_t bytes);
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void append(std::string_view bytes);

    // Everything written and on disk under the chosen name; false when anything failed.
    bool finish();
    // Nothing left of it (a cancel).
    void discard();

    // The errno of the first failure; 0 while all went well.
    int error() const { return error_; }
    const std::string& path() const { return path_; }
    std::uint64_t bytesWritten() const { return flushed_ + used_; }

    static constexpr std::size_t kBuffer = std::size_t{1} << 20;

private:
    void flush();
    void fail();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t flushed_ = 0;
};

}  // namespace inputs
