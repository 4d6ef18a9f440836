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
        resumeReception(state, line, window);
    }
}

}  // namespace

void pollReceived(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    if (state.portNumber <= 0) return;
    const std::size_t received = drainReceived(state.portNumber, line, window);
    watchPort(state, line, window);
    noteReception(state, line, window, received);
}

std::size_t drainReceived(std::int16_t port, SerialLine& line, ReaderWindow& window) {
    if (port <= 0) return 0;
    // One append per drain: the result is the same as one per byte, at a fraction of the cost.
    std::string arrived;
    bool lineBreak = false;
    unsigned char chunk[4096];
    std::size_t total = 0;
    for (std::size_t count = sizeof chunk; count == sizeof chunk;) {
        count = line.readBytes(port, chunk, sizeof chunk);
        total += count;
        for (const unsigned char code : std::span(chunk, count)) {
            if (code == kCarriageReturn) {
                arrived += ReceivedLines::kLineBreak;
                lineBreak = true;
            } else if (code != kLineFeed) {
                arrived.push_back(static_cast<char>(code));
            }
        }
    }
    if (!arrived.empty()) {
        window.appendReceived(arrived);
        if (lineBreak) window.repaintReceived();
    }
    return total;
}

}  // namespace reading
