// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the serial library and the window, recording what the reading logic does.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reader_window.h"
#include "serial_line.h"
#include "write_all.h"

namespace fakes {

// Implements the serial line and the reader's window in memory, so the reading logic can run
// without a device or a screen. Tests set the answers in public fields beforehand and afterwards
// compare what was recorded: calls to the line as lists, window output as text, counters and
// timing strings. The hooks onAppend and onEndProgram run inside the call itself, which lets a
// test look or act in the middle of the logic's work.
struct OpenCall {
    std::int16_t port;
    std::int32_t baud;
    std::int16_t parity, dataBits, stopBits, timeoutMs, bufferSize;
    // Compares all seven arguments, so a test can check a whole open call at once.
    bool operator==(const OpenCall&) const = default;
};

class RecordingLine final : public reading::SerialLine {
public:
    // Handed back by every openCom until a test changes it; the call is recorded whatever the
    // result.
    std::int16_t openResult = 1;
    std::deque<std::int16_t> codes;  // what readByte hands out; -1 once they are used up
    std::vector<OpenCall> opens;
    std::vector<std::int16_t> reads;
    std::vector<std::int16_t> closes;

    std::int16_t openCom(std::int16_t port, std::int32_t baud, std::int16_t parity,
                         std::int16_t dataBits, std::int16_t stopBits, std::int16_t timeoutMs,
                         std::int16_t bufferSize) override {
        opens.push_back({port, baud, parity, dataBits, stopBits, timeoutMs, bufferSize});
        return openResult;
    }
    std::int16_t readByte(std::int16_t port) override {
        // Recorded before the queue is looked at, so polls that find nothing count too: with codes
        // 65 and 13, three reads return 65, 13 and -1 and leave three entries. The queue is shared
        // by all ports.
        reads.push_back(port);
        if (codes.empty()) return -1;
        const std::int16_t code = codes.front();
        codes.pop_front();
        return code;
    }
    void closeCom(std::int16_t port) override { closes.push_back(port); }

    // The library's extension, when a test gives it.
    std::map<std::int16_t, std::optional<std::string>> devices;
    reading::LineFailure failure = reading::LineFailure::Unknown;
    reading::PortState state = reading::PortState::Unknown;
    // Indexing adds an empty entry for a port not set up, so an unknown port answers with no
    // device, but `devices` grows by the asking.
    std::optional<std::string> deviceOf(std::int16_t port) override { return devices[port]; }
    reading::LineFailure lastFailure(std::int16_t) override { return failure; }
    reading::PortState portState(std::int16_t) override { return state; }
    std::map<std::int16_t, reading::DeviceIdentity> identities;
    std::optional<reading::PortHolder> holder;
    int holderLookups = 0;
    std::optional<reading::DeviceIdentity> identityOf(std::int16_t port) override {
        // Looks up without inserting, so asking leaves `identities` as the test set it.
        const auto found = identities.find(port);
        if (found == identities.end()) return std::nullopt;
        return found->second;
    }
    std::optional<reading::PortHolder> holderOf(std::int16_t) override {
        // Counted even when there is no holder to return, so a test can tell how often the logic
        // asked.
        ++holderLookups;
        return holder;
    }
};

class RecordingWindow final : public reading::ReaderWindow {
public:
    reading::SettingTexts texts = {"1 COM1",  "1200",    "0 no parity",
                                   "8 bits ", "0 stop1", "1 buffer"};
    std::string status = "COM VYPNUT";
    std::string explanation;
    std::string received;
    int repaints = 0;
    int ends = 0;
    std::vector<std::string> saveFailures;  // the reasons
    std::string failedFile;
    std::function<void()> onEndProgram;  // to see what had happened by then
    std::function<void()> onAppend;      // to act as a window that can hold no more

    reading::SettingTexts settingTexts() const override { return texts; }
    void showStatus(std::string_view s) override { status = s; }
    void explainStatus(std::string_view e) override { explanation = e; }
    void appendReceived(std::string_view bytes) override {
        // Stored before the hook runs, so onAppend sees the new bytes in `received` and may change
        // it.
        received += bytes;
        if (onAppend) onAppend();
    }
    void repaintReceived() override { ++repaints; }
    // Each tick's end as "<monotonic ns>:<bytes read>", each reception event as its kind's
    // initial (Started, Stopped, DeviceLost) and its monotonic ns, in order.
    std::vector<std::string> timings;
    void receivedTickEnded(const reading::TickStamp& stamp, std::size_t bytesRead) override {
        // A tick at 1500 ns that read 12 bytes becomes "1500:12".
        timings.push_back(std::to_string(stamp.monotonicNs) + ":" + std::to_string(bytesRead));
    }
    void receptionChanged(const reading::ReceptionEvent& event) override {
        const char* kinds = "SDL";
        // The kind's number picks the letter: 0 gives S, 1 gives D, 2 gives L, so the string has
        // to follow the enum's order and grow with it. Kind 0 at 1000 ns with a byte time of 86806
        // becomes "S1000/86806"; a byte time of zero drops the slash and what follows.
        timings.push_back(kinds[static_cast<int>(event.kind)] +
                          std::to_string(event.stamp.monotonicNs) +
                          (event.byteTimeNs != 0 ? "/" + std::to_string(event.byteTimeNs) : ""));
    }
    void clearReceived() override { received.clear(); }
    std::size_t receivedSize() const override { return received.size(); }
    // Writes to the real descriptor, so a save under test leaves actual bytes, and a failed write
    // comes back as false.
    bool writeReceived(int fd) const override { return reading::writeAll(fd, received); }
    void reportSaveFailure(std::string_view file, std::string_view reason) override {
        // Holds only the latest file's name, while the reasons pile up in saveFailures.
        failedFile = file;
        saveFailures.emplace_back(reason);
    }
    void endProgram() override {
        // Counted before the hook, which therefore sees this call included. Nothing really ends:
        // control returns to the caller.
        ++ends;
        if (onEndProgram) onEndProgram();
    }
};

}  // namespace fakes
