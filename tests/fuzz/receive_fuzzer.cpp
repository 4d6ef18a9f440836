// SPDX-License-Identifier: GPL-3.0-or-later
// An arbitrary byte stream, arriving over several ticks, through the receive poll into the text,
// its line index and a DATA.TXT record: the record parses back into exactly the bytes received
// with LF dropped and CR made CR LF.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "receive_poll.h"
#include "received_lines.h"
#include "saved_records.h"
#include "test_bytes.h"
#include "value_log.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Hands out the stream, ending a tick (-1) wherever `breaks` says.
class StreamLine final : public reading::SerialLine {
public:
    StreamLine(std::string_view stream, std::uint8_t breaks)
        : stream_(stream), breaks_(breaks | 1) {}
    bool exhausted() const { return next_ == stream_.size(); }
    std::int16_t openCom(std::int16_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t) override {
        return 1;
    }
    std::int16_t readByte(std::int16_t) override {
        if (exhausted()) return -1;
        // At most one tick ends before each byte, so every tick moves on.
        if (!tickEnded_ && (next_ * breaks_) % 61 == 0) {
            tickEnded_ = true;
            return -1;
        }
        tickEnded_ = false;
        return static_cast<unsigned char>(stream_[next_++]);
    }
    void closeCom(std::int16_t) override {}

private:
    std::string_view stream_;
    unsigned breaks_;
    bool tickEnded_ = false;
    std::size_t next_ = 0;
};

class IndexingWindow final : public reading::ReaderWindow {
public:
    reading::ReceivedLines lines;
    reading::SettingTexts settingTexts() const override { return {}; }
    void showStatus(std::string_view) override {}
    void explainStatus(std::string_view) override {}
    void appendReceived(std::string_view bytes) override { lines.append(bytes); }
    void repaintReceived() override {}
    void clearReceived() override { lines.clear(); }
    std::size_t receivedSize() const override { return lines.size(); }
    bool writeReceived(int fd) const override { return lines.store().writeTo(fd, 0, lines.size()); }
    void reportSaveFailure(std::string_view, std::string_view) override { std::abort(); }
    void endProgram() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    StreamLine line(stream, data[0]);
    IndexingWindow window;
    reading::ReaderState state{1};
    while (!line.exhausted()) reading::pollReceived(state, line, window);

    // The text, and its index: every piece bounded, together the whole text.
    const std::string_view text = window.lines.bytes();
    std::string joined;
    for (std::size_t i = 0; i < window.lines.pieceCount(); ++i) {
        require(window.lines.text(i).size() <= reading::ReceivedLines::kMaxPieceBytes);
        require(window.lines.pieceAt(window.lines.start(i)) == i);
        joined.append(text.substr(
            window.lines.start(i),
            (i + 1 < window.lines.pieceCount() ? window.lines.start(i + 1) : text.size()) -
                window.lines.start(i)));
    }
    require(joined == text);

    // The record as written to the file, parsed back.
    const reading::TimeOfDay time{data[0] % 24, data[0] % 60, (data[0] * 7) % 60};
    static const std::string path = "/dev/shm/receive_fuzzer_" + std::to_string(getpid()) + ".txt";
    // The save's note goes where the record does, not to the user's cache folder on disk.
    static const bool notesInMemory = setenv("XDG_CACHE_HOME", "/dev/shm", 1) == 0;
    require(notesInMemory);
    unlink(path.c_str());
    require(!reading::appendRecord(path.c_str(), time, window).failure);
    // A text that holds a record header of its own can't be told apart from two records:
    // DATA.TXT has no escaping. Such a text is not parsed back.
    if (text.find("\r\nCAS ZAPISU : ") != std::string_view::npos) return 0;
    const std::vector<SavedRecord> saved = savedRecords(fileBytes(path.c_str()));
    char clock[9];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    require(saved.size() == 1 && saved[0].time == clock && saved[0].text == text);
    require(text == asReceived(stream));
    return 0;
}
