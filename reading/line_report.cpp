#include "line_report.h"

#include <cstdio>

#include "permission_advice.h"

namespace reading {

namespace {

std::string com(std::int16_t port) { return "COM" + std::to_string(port); }

}  // namespace

std::string portDescription(std::int16_t port, const std::optional<std::string>& device) {
    if (port == 0) return "Port 0 není: vyberte port COM1 až COM7.";
    if (!device) return {};
    return com(port) + ": " + (device->empty() ? "žádné zařízení" : *device);
}

std::string failureExplanation(LineFailure failure, std::int16_t port,
                               const std::optional<std::string>& device, std::int32_t baud) {
    const std::string path = device.value_or("");
    const std::string at = com(port) + (path.empty() ? "" : " (" + path + ")");
    switch (failure) {
        case LineFailure::NoDevice:
            return at + ": zařízení nebylo nalezeno. Připojte kabel, nebo vyberte jiný port.";
        case LineFailure::NoPermission:
            return at + ": k zařízení nemáte přístup. " + permissionAdvice(path);
        case LineFailure::Busy:
            return at + ": port používá jiný program. Zavřete ho a zkuste to znovu.";
        case LineFailure::NotASerialPort: return at + ": toto není sériový port.";
        case LineFailure::SettingRefused:
            return at + ": linka odmítla nastavení parity, datových nebo stop bitů. Vyberte jiné.";
        case LineFailure::RateRefused:
            return at + ": " +
                   (baud > 0 ? "rychlost " + std::to_string(baud) + " Bd" : "tuto rychlost") +
                   " linka neumí. Vyberte jinou rychlost.";
        case LineFailure::Disconnected:
            return at +
                   ": zařízení bylo odpojeno. Po jeho opětovném připojení čtení pokračuje samo.";
        case LineFailure::SystemError: return at + ": port se nepodařilo otevřít.";
        case LineFailure::Unknown: return {};
    }
    return {};
}

void reportLineProblem(ReaderWindow& window, std::string_view explanation) {
    window.explainStatus(explanation);
    if (!explanation.empty())
        std::fprintf(stderr, "cd4021-reader: %.*s\n", static_cast<int>(explanation.size()),
                     explanation.data());
}

}  // namespace reading
