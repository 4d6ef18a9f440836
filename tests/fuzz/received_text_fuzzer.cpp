// SPDX-License-Identifier: GPL-3.0-or-later
// A stream described compactly (received_stream.h), expanded to up to 17 MiB, through the
// receive poll and the Clear button into the received text: wherever the store holds it (its
// cache file, memory from the start, memory after the file stopped growing at a size limit),
// the text reads back as exactly the bytes received since the last Clear, its line index finds
// every line and every offset, and a save writes exactly the text.
#include <cstdlib>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "receive_poll.h"
#include "received_lines.h"
#include "received_stream.h"
#include "stop_clear_exit.h"
#include "test_bytes.h"

namespace {

rlimit unlimitedFileSize;  // the limit the fuzzer started with

void require(bool condition) {
    if (condition) return;
    setrlimit(RLIMIT_FSIZE, &unlimitedFileSize);  // so that the crashing input can be saved
    std::abort();
}

// Hands out the bytes that arrived before the tick.
class ArrivingLine final : public reading::SerialLine {
public:
    explicit ArrivingLine(std::string_view arrived) : arrived_(arrived) {}
    std::int16_t openCom(std::int16_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t,
                         std::int16_t, std::int16_t) override {
        return 1;
    }
    std::int16_t readByte(std::int16_t port) override {
        unsigned char byte;
        return readBytes(port, &byte, 1) == 1 ? byte : -1;
    }
    std::size_t readBytes(std::int16_t, unsigned char* buffer, std::size_t size) override {
        const std::size_t count = arrived_.copy(reinterpret_cast<char*>(buffer), size);
        arrived_.remove_prefix(count);
        return count;
    }
    void closeCom(std::int16_t) override {}

private:
    std::string_view arrived_;
};

// The received text, its store's file held to `fileSizeLimit` bytes (0: no limit) while it grows.
class TextWindow final : public reading::ReaderWindow {
public:
    TextWindow(const std::string& cacheFolder, std::size_t fileSizeLimit)
        : lines(cacheFolder), fileSizeLimit_(fileSizeLimit) {}
    reading::ReceivedLines lines;
    reading::SettingTexts settingTexts() const override { return {}; }
    void showStatus(std::string_view) override {}
    void explainStatus(std::string_view) override {}
    void appendReceived(std::string_view bytes) override {
        if (fileSizeLimit_ == 0) {
            lines.append(bytes);
            return;
        }
        const rlimit limited{fileSizeLimit_, unlimitedFileSize.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
        lines.append(bytes);
        setrlimit(RLIMIT_FSIZE, &unlimitedFileSize);
    }
    void repaintReceived() override {}
    void clearReceived() override { lines.clear(); }
    std::size_t receivedSize() const override { return lines.size(); }
    bool writeReceived(int fd) const override { return lines.store().writeTo(fd, 0, lines.size()); }
    void reportSaveFailure(std::string_view, std::string_view) override {}
    void endProgram() override {}

private:
    rlim_t fileSizeLimit_;
};

// Small, repeatable choices of lines and offsets to look up out of order.
struct Picks {
    std::uint64_t state;
    std::size_t below(std::size_t bound) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(state >> 33) % bound;
    }
};

// Where the lines (and pieces of long lines) of `text` start, worked out from the whole text at
// once: after each CR LF, and after the first byte from kMaxPieceBytes into a line on that is
// not the CR of a line break.
std::vector<std::size_t> lineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t end = 1; end <= text.size(); ++end) {
        const bool lineBreakEnds = end >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n';
        const bool pieceFull =
            end - starts.back() >= reading::ReceivedLines::kMaxPieceBytes && text[end - 1] != '\r';
        if (lineBreakEnds || pieceFull) starts.push_back(end);
    }
    return starts;
}

void checkIndex(const reading::ReceivedLines& lines, std::string_view expected, Picks& picks) {
    const std::vector<std::size_t> starts = lineStarts(expected);
    require(lines.pieceCount() == starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        require(lines.start(i) == starts[i]);
        // Every line's text and offsets where they are few; of millions, the first and last
        // lines and those around each 1024th, where the index keeps a mark.
        const bool edge = i < 4096 || i + 4096 > starts.size() || (i + 1) % 1024 <= 2;
        if (!edge) continue;
        const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : expected.size();
        const std::string_view whole = expected.substr(starts[i], next - starts[i]);
        const bool hasLineBreak = whole.ends_with(reading::ReceivedLines::kLineBreak);
        require(lines.text(i) == whole.substr(0, whole.size() - (hasLineBreak ? 2 : 0)));
        require(lines.pieceAt(starts[i]) == i && lines.pieceAt(next - (next > starts[i])) == i);
    }
    // Out of order, as scrolling and searching look them up.
    for (int probe = 0; probe < 64; ++probe) {
        const std::size_t line = picks.below(starts.size());
        require(lines.start(line) == starts[line]);
        const std::size_t offset = picks.below(expected.size() + 1);
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        require(lines.pieceAt(offset) == static_cast<std::size_t>(after - starts.begin()) - 1);
    }
    // A range walked run by run gives its bytes back, whether it cuts a line break or not.
    for (int walk = 0; walk < 4; ++walk) {
        const std::size_t from = picks.below(expected.size() + 1);
        const std::size_t to = from + picks.below(expected.size() - from + 1);
        std::string walked;
        const auto add = [&walked](std::string_view run) { walked += run; };
        lines.forEachRun(from, to, add, [&](std::string_view lineBreak) {
            require(!lineBreak.empty() &&
                    reading::ReceivedLines::kLineBreak.find(lineBreak) != std::string_view::npos);
            add(lineBreak);
        });
        require(walked == expected.substr(from, to - from));
    }
}

// A save of the whole text, and of a part of it, writes exactly those bytes.
void checkSave(const reading::TextStore& store, std::string_view expected, Picks& picks) {
    const int fd = memfd_create("saved", MFD_CLOEXEC);
    require(fd >= 0);
    const std::size_t from = picks.below(expected.size() + 1);
    const std::size_t to = from + picks.below(expected.size() - from + 1);
    require(store.writeTo(fd, 0, store.size()) && store.writeTo(fd, from, to));
    const std::string wanted =
        std::string(expected) + std::string(expected.substr(from, to - from));
    std::string saved(wanted.size() + 1, '\0');
    require(pread(fd, saved.data(), saved.size(), 0) == static_cast<ssize_t>(wanted.size()));
    saved.pop_back();
    require(saved == wanted);
    close(fd);
}

void check(const reading::ReceivedLines& lines, std::string_view expected, Picks& picks) {
    require(lines.bytes() == expected);
    checkIndex(lines, expected, picks);
    checkSave(lines.store(), expected, picks);
}

std::string cacheFolder() { return "/dev/shm/received_text_fuzzer_" + std::to_string(getpid()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        getrlimit(RLIMIT_FSIZE, &unlimitedFileSize);
        // A write beyond the size limit then fails with EFBIG, as on a full disk, instead of
        // ending the process. Here rather than at start-up: libFuzzer sets its own handler then.
        signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;

    const ReceivedStream stream = receivedStream({reinterpret_cast<const char*>(data), size});
    const std::string folder = stream.place == StorePlace::Unmakeable ? "/dev/null/cache"
                               : stream.place == StorePlace::None     ? ""
                                                                      : cacheFolder();
    TextWindow window(folder, stream.place == StorePlace::LimitedFile ? stream.fileSizeLimit : 0);
    // The store made the folder and a file in it that has no name: the folder can go at once,
    // so that no run, not even one that fails, leaves it behind.
    if (stream.place == StorePlace::CacheFile || stream.place == StorePlace::LimitedFile)
        require(rmdir(folder.c_str()) == 0);
    reading::ReaderState state{1};
    Picks picks{size};
    std::string expected;
    std::size_t at = 0;
    for (const StreamEvent& event : stream.events) {
        for (std::size_t tickEnd; at < event.at; at = tickEnd) {
            tickEnd = std::min(event.at, at + stream.tickBytes);
            const std::string_view arrived = std::string_view(stream.sent).substr(at, tickEnd - at);
            ArrivingLine line(arrived);
            reading::pollReceived(state, line, window);
            expected += asReceived(arrived);
        }
        if (event.kind == StreamEvent::Clear) {
            check(window.lines, expected, picks);
            reading::clearText(window);
            expected.clear();
        }
    }
    check(window.lines, expected, picks);
    return 0;
}
