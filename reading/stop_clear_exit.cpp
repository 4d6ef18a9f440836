// SPDX-License-Identifier: GPL-3.0-or-later
#include "stop_clear_exit.h"

#include "receive_poll.h"

namespace reading {

void stopReading(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    const bool wasReading = state.reception.active;
    // What had arrived before the click is the user's: a close would throw it away.
    const std::size_t received = drainReceived(state.portNumber, line, window);
    if (state.portNumber > 0) window.receivedTickEnded(state.clock(), received);
    // Where that filled the text, the window has stopped the reading already and said why.
    if (wasReading && !state.reception.active) return;
    closeReading(state, line, window);
}

void closeReading(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    line.closeCom(state.portNumber);
    window.receptionChanged({ReceptionEvent::Kind::Stopped, state.clock(), 0});
    window.showStatus(kStatusOff);
    window.explainStatus({});
    state.reception = {};
}

void clearText(ReaderWindow& window) { window.clearReceived(); }

void exitProgram(const ReaderState& state, SerialLine& line, ReaderWindow& window) {
    line.closeCom(state.portNumber);
    window.endProgram();
}

void windowClosing(const ReaderState& state, SerialLine& line) { line.closeCom(state.portNumber); }

}  // namespace reading
