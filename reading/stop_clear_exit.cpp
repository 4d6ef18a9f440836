#include "stop_clear_exit.h"

namespace reading {

void stopReading(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    line.closeCom(state.portNumber);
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
