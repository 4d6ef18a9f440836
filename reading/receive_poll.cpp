#include "receive_poll.h"

#include <span>
#include <string>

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
        state.shownLoss = why;
        window.showStatus(kStatusError);
        reportLineProblem(
            window, failureExplanation(why, state.portNumber, line.deviceOf(state.portNumber), 0));
    } else if (now == PortState::Open && state.shownLoss != LineFailure::Unknown) {
        state.shownLoss = LineFailure::Unknown;
        window.showStatus(kStatusOn);
        window.explainStatus(portDescription(state.portNumber, line.deviceOf(state.portNumber)));
    }
}

}  // namespace

void pollReceived(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    if (state.portNumber <= 0) return;
    // The bytes go to the window from a buffer of fixed size, in as few appends as it allows:
    // the result is the same as one append per byte, at a fraction of the cost, and a tick
    // needs no memory of its own however much arrived, so that memory running out is met by
    // the store, which says so.
    bool lineBreak = false;
    unsigned char chunk[4096];
    char arrived[16 * sizeof chunk];
    std::size_t size = 0;
    for (std::size_t count = sizeof chunk; count == sizeof chunk;) {
        if (sizeof arrived - size < 2 * sizeof chunk) {  // each CR becomes two bytes
            window.appendReceived({arrived, size});
            size = 0;
        }
        count = line.readBytes(state.portNumber, chunk, sizeof chunk);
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
    watchPort(state, line, window);
}

}  // namespace reading
