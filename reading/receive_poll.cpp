// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_poll.h"

#include <span>

#include "line_report.h"
#include "received_lines.h"

namespace reading {

namespace {
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kLineFeed = 10;

// A port that is gone is not "on": what the library says of it, told when it changes.
void watchPort(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    const PortState now = line.portState(state.portNumber);
    if (now == PortState::Gone) {
        LineFailure why = line.lastFailure(state.portNumber);
        if (why == LineFailure::Unknown) why = LineFailure::Disconnected;
        if (why == state.shownLoss) return;
        if (state.shownLoss == LineFailure::Unknown)
            window.receptionChanged({ReceptionEvent::Kind::DeviceLost, state.clock(), 0});
        state.shownLoss = why;
        window.showStatus(kStatusError);
        reportLineProblem(
            window, failureExplanation(why, state.portNumber, line.deviceOf(state.portNumber), 0));
    } else if (now == PortState::Open && state.shownLoss != LineFailure::Unknown) {
        state.shownLoss = LineFailure::Unknown;
        window.receptionChanged({ReceptionEvent::Kind::Started, state.clock(), state.byteTimeNs});
        window.showStatus(kStatusOn);
        resumeReception(state, line, window);
    }
}

}  // namespace

void pollReceived(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    if (state.portNumber <= 0) return;
    const std::size_t received = drainReceived(state.portNumber, line, window);
    window.receivedTickEnded(state.clock(), received);
    watchPort(state, line, window);
    noteReception(state, line, window, received);
}

std::size_t drainReceived(std::int16_t port, SerialLine& line, ReaderWindow& window) {
    if (port <= 0) return 0;
    // The bytes go to the window from a buffer of fixed size, in as few appends as it allows:
    // the result is the same as one append per byte, at a fraction of the cost, and a drain
    // needs no memory of its own however much arrived, so that memory running out is met by
    // the store, which says so.
    bool lineBreak = false;
    unsigned char chunk[4096];
    char arrived[16 * sizeof chunk];
    std::size_t size = 0;
    std::size_t total = 0;
    for (std::size_t count = sizeof chunk; count == sizeof chunk;) {
        if (sizeof arrived - size < 2 * sizeof chunk) {  // each CR becomes two bytes
            window.appendReceived({arrived, size});
            size = 0;
        }
        count = line.readBytes(port, chunk, sizeof chunk);
        total += count;
        for (const unsigned char code : std::span(chunk, count)) {
            if (code == kCarriageReturn) {
                for (const char byte : ReceivedLines::kLineBreak) arrived[size++] = byte;
                lineBreak = true;
            } else if (code != kLineFeed) {
                arrived[size++] = static_cast<char>(code);
            }
        }
    }
    if (size > 0) window.appendReceived({arrived, size});
    if (lineBreak) window.repaintReceived();
    return total;
}

}  // namespace reading
