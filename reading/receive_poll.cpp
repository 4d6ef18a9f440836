#include "receive_poll.h"

#include <string>

#include "received_lines.h"

namespace reading {

namespace {
constexpr std::int16_t kNothingWaiting = -1;
constexpr std::int16_t kCarriageReturn = 13;
constexpr std::int16_t kLineFeed = 10;
}  // namespace

void pollReceived(const ReaderState& state, SerialLine& line, ReaderWindow& window) {
    if (state.portNumber <= 0) return;
    // One append per tick: the result is the same as one per byte, at a fraction of the cost.
    std::string arrived;
    bool lineBreak = false;
    for (std::int16_t code = line.readByte(state.portNumber); code != kNothingWaiting;
         code = line.readByte(state.portNumber)) {
        if (code == kCarriageReturn) {
            arrived += ReceivedLines::kLineBreak;
            lineBreak = true;
        } else if (code != kLineFeed && code >= 0 && code <= 255) {
            arrived.push_back(static_cast<char>(code));
        }
    }
    if (arrived.empty()) return;
    window.appendReceived(arrived);
    if (lineBreak) window.repaintReceived();
}

}  // namespace reading
