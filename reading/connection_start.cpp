#include "connection_start.h"

#include "line_report.h"

namespace reading {

void startConnection(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    const std::optional<SerialSettings> settings = settingsFromTexts(window.settingTexts());
    std::int16_t result = 0;
    if (settings && settings->port != 0)
        result = line.openCom(settings->port, settings->baud, settings->parity, settings->dataBits,
                              settings->stopBits, kOpenTimeoutMs, settings->bufferSize);
    window.showStatus(result == 0 ? kStatusError : kStatusOn);
    state.portNumber = result == 0 ? 0 : settings->port;
    state.shownLoss = LineFailure::Unknown;

    if (!settings)
        reportLineProblem(window, "Některé nastavení je číslo příliš velké pro svou položku.");
    else if (settings->port == 0)
        reportLineProblem(window, portDescription(0, std::nullopt));
    else if (result == 0)
        reportLineProblem(window,
                          failureExplanation(line.lastFailure(settings->port), settings->port,
                                             line.deviceOf(settings->port), settings->baud));
    else
        window.explainStatus(portDescription(settings->port, line.deviceOf(settings->port)));
}

}  // namespace reading
