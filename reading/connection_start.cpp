// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_start.h"

#include "line_report.h"

namespace reading {

// Turns the window's setting texts into an open port and records the outcome in the state. The
// state is updated before reportStart runs, because that reads state.portNumber to tell a failed
// open from a working one.
void startConnection(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    const SettingTexts texts = window.settingTexts();
    const std::optional<SerialSettings> settings = settingsFromTexts(texts);
    std::int16_t result = 0;
    // Missing settings or port 0 leave result at 0, which then counts as a failed open.
    if (settings && settings->port != 0)
        result = line.openCom(settings->port, settings->baud, settings->parity, settings->dataBits,
                              settings->stopBits, kOpenTimeoutMs, settings->bufferSize);
    window.showStatus(result == 0 ? kStatusError : kStatusOn);
    state.portNumber = result == 0 ? 0 : settings->port;
    // While a loss is recorded here, noteReception shows nothing.
    state.shownLoss = LineFailure::Unknown;
    if (result != 0) {
        state.byteTimeNs =
            byteTimeNs(settings->baud, settings->parity, settings->dataBits, settings->stopBits);
        window.receptionChanged({ReceptionEvent::Kind::Started, state.clock(), state.byteTimeNs});
    }
    reportStart(state, line, window, texts, settings);
}

}  // namespace reading
