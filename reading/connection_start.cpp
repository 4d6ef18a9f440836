#include "connection_start.h"

namespace reading {

void startConnection(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    const std::optional<SerialSettings> settings = settingsFromTexts(window.settingTexts());
    std::int16_t result = 0;
    if (settings && settings->port != 0)
        result = line.openCom(settings->port, settings->baud, settings->parity, settings->dataBits,
                              settings->stopBits, kOpenTimeoutMs, settings->bufferSize);
    window.showStatus(result == 0 ? kStatusError : kStatusOn);
    state.portNumber = result == 0 ? 0 : settings->port;
}

}  // namespace reading
