// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "leading_number.h"
#include "permission_advice.h"

namespace reading {

namespace {

// Words what is known about a port in Czech and hands it to the window. After a start, reportStart
// either explains the failure or fills state.reception. From then on noteReception updates that
// record after polls and resumeReception after the device's return, and both render it through
// receptionReport. A start must come first: until it has left the record active, the other two do
// nothing. Descriptions take two steps, portFacts asking the line and portDescription only wording
// the answer.
std::string com(std::int16_t port) { return "COM" + std::to_string(port); }

std::string quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

std::string identityText(const DeviceIdentity& identity) {
    using Kind = DeviceIdentity::Kind;
    switch (identity.kind) {
        case Kind::Absent: return "nepřipojeno";
        case Kind::BuiltIn: return "port počítače";
        case Kind::Usb: return identity.name.empty() ? "USB adaptér" : identity.name;
        case Kind::Bluetooth: return "port Bluetooth, ne kabel";
        case Kind::Management: return "port vzdálené správy počítače (Intel AMT), ne kabel";
        // An empty text makes portDescription leave out the dash as well.
        case Kind::NoDevice:
        case Kind::Other: return {};
    }
    return {};
}

// "program „cat“ (PID 1234)"
std::string holderName(const PortHolder& holder) {
    return (holder.program.empty() ? "jiný program" : "program " + quoted(holder.program)) +
           " (PID " + std::to_string(holder.pid) + ")";
}

// Beside a port that opened: the other program shares what arrives with us.
std::string holderText(const PortHolder& holder) {
    return "Port má otevřený i " + holderName(holder) +
           ", který z něj může brát přijatá data. Zavřete ho.";
}

// Codes 0 to 4 index the names; another code is shown as its number, so 7 gives "parita 7".
std::string parityText(std::int16_t parity) {
    static constexpr std::array<const char*, 5> names = {
        "bez parity", "lichá parita", "sudá parita", "parita mark", "parita space"};
    // The sign is tested before the cast, since -1 as std::size_t would be a huge index.
    if (parity >= 0 && parity < static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(parity)];
    return "parita " + std::to_string(parity);
}

// The argument is a code and not a count: 1 means one and a half stop bits, 2 means two.
std::string stopBitsText(std::int16_t code) {
    switch (code) {
        case 0: return "1 stop bit";
        case 1: return "1,5 stop bitu";
        case 2: return "2 stop bity";
        default: return "stop bity " + std::to_string(code);
    }
}

// A negative number of data bits is raised to 0 before the cast to unsigned, as -1 would otherwise
// be shown as 18446744073709551615.
std::string settingsText(const SerialSettings& settings) {
    return std::to_string(settings.baud) + " Bd, " +
           counted(static_cast<std::uint64_t>(std::max<std::int16_t>(settings.dataBits, 0)),
                   "datový bit", "datové bity", "datových bitů") +
           ", " + parityText(settings.parity) + ", " + stopBitsText(settings.stopBits);
}

// Which setting box holds a number too large for it, by what its tooltip calls it.
std::string tooLargeSetting(const SettingTexts& texts) {
    // The order must follow the boxes in SettingTexts, as the box index picks the name.
    static constexpr std::array<const char*, 6> names = {
        "port", "rychlost v baudech", "parita", "datové bity", "stop bity", "vyrovnávací paměť"};
    // Tries each box by itself with the others left at their default, so a refusal can only come
    // from that box. The first refused box is the one reported, even if later ones are too large
    // as well.
    for (std::size_t box = 0; box < texts.size(); ++box) {
        SettingTexts alone;
        alone[box] = texts[box];
        if (settingsFromTexts(alone)) continue;
        if (box == 0) return portTextProblem(texts[0]);
        return quoted(texts[box]) + " je příliš velké číslo pro položku " + names[box] + ".";
    }
    return {};
}

}  // namespace

// Only exactly 2 to 4 take the `few` form: 0 gives "0 bajtů" and 22 gives "22 bajtů".
std::string counted(std::uint64_t count, const char* one, const char* few, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : count >= 2 && count <= 4 ? few : many);
}

// The holder stays unset both when it was not looked for and when the search found none.
PortFacts portFacts(SerialLine& line, std::int16_t port, bool lookForHolder) {
    PortFacts facts{line.deviceOf(port), line.identityOf(port), std::nullopt};
    using Kind = DeviceIdentity::Kind;
    // An unknown identity does not prevent the search; only one that says the device is missing
    // does. Testing lookForHolder and the device first spares a slow search that could find
    // nothing.
    const bool there = lookForHolder && facts.device && !facts.device->empty() &&
                       (!facts.identity || (facts.identity->kind != Kind::Absent &&
                                            facts.identity->kind != Kind::NoDevice));
    if (there) facts.holder = line.holderOf(port);
    return facts;
}

// An unset device and an empty one differ: unset means the library can't tell and gives an empty
// text, empty means the port stands for no device and is said so. A full stop appears only when a
// holder sentence follows.
std::string portDescription(std::int16_t port, const PortFacts& facts) {
    if (!facts.device) return {};
    if (facts.device->empty()) return com(port) + ": žádné zařízení";
    std::string description = com(port) + ": " + *facts.device;
    if (facts.identity)
        if (const std::string what = identityText(*facts.identity); !what.empty())
            description += " – " + what;
    if (facts.holder) description += ". " + holderText(*facts.holder);
    return description;
}

namespace {

// An open port's description, its holder looked for anew.
std::string openPortDescription(SerialLine& line, std::int16_t port) {
    return portDescription(port, portFacts(line, port, true));
}

}  // namespace

std::string portTextProblem(std::string_view text) {
    return quoted(text) + " nezačíná číslem portu 1 až 7: vyberte port COM1 až COM7.";
}

namespace {

// Bounds the scan in portReaching and is the number above which typedPortHint looks for another
// meaning. The texts of portTextProblem state the same limit in words and must change with it.
constexpr std::int16_t kPortCount = 7;

// Each char goes through unsigned char because std::toupper is undefined for negative values,
// which UTF-8 bytes can be.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Whether a device as the library tells it is the COM port `com` ("COM12"): that name alone,
// or a friendly name that ends in it ("USB Serial Port (COM12)"), or the name before one.
bool namesComPort(const std::string& device, const std::string& com) {
    const std::string said = upper(device);
    // Only the device is upper-cased, so `com` must already be in capitals. The bracket or space
    // after the name keeps COM1 from matching "USB Serial Port (COM12)".
    return said == com || said.starts_with(com + " (") || said.ends_with("(" + com + ")");
}

// The first number whose device `names` takes for the one meant, 0 when none is.
template <typename Names>
std::int16_t portReaching(const DeviceOfPort& deviceOf, Names names) {
    for (std::int16_t port = 1; port <= kPortCount; ++port)
        if (const auto device = deviceOf(port); device && !device->empty() && names(*device))
            return port;
    return 0;
}

// Returned without a full stop, because typedPortHint may join it to another part first.
std::string comPortHint(const DeviceOfPort& deviceOf, const std::string& com) {
    const std::int16_t port = portReaching(
        deviceOf, [&](const std::string& device) { return namesComPort(device, com); });
    return port == 0 ? std::string()
                     : com + " ze Správce zařízení je zde port " + std::to_string(port);
}

// "COM12" for a text that starts with it (blanks before it aside), in any case; empty otherwise.
std::string comNameAtStart(std::string_view text) {
    const std::string start = upper(text.substr(0, std::min<std::size_t>(text.size(), 3)));
    // The first digit must be 1 to 9, so "COM", "COM0" and "COM03" count as no name.
    if (start != "COM" || text.size() < 4 || text[3] < '1' || text[3] > '9') return {};
    std::size_t end = 3;
    // Stops at index 8, so at most five digits are taken after "COM".
    while (end < text.size() && end < 8 && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return "COM" + std::string(text.substr(3, end - 3));
}

}  // namespace

// Tries three readings in turn: a COM name, a device path, then a number. The first two return
// even when no port matches, so a text is never tried as a later form.
std::string typedPortHint(std::string_view text, const DeviceOfPort& deviceOf) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first);
    if (const std::string com = comNameAtStart(text); !com.empty()) {
        const std::string hint = comPortHint(deviceOf, com);
        return hint.empty() ? hint : hint + ".";
    }
    if (text.starts_with('/')) {
        // Trailing blanks are cut, then the path must equal the device's exactly, including case.
        // The leading slash guarantees that a non-blank character is found.
        const std::string path(text.substr(0, text.find_last_not_of(" \t\n") + 1));
        const std::int16_t port =
            portReaching(deviceOf, [&](const std::string& device) { return device == path; });
        return port == 0 ? std::string() : path + " je zde port " + std::to_string(port) + ".";
    }
    const double number = leadingNumber(text);
    const auto port = portFromText(text);
    // Returning here keeps plain choices such as "2" from asking for any device.
    if (!(number > kPortCount) || !port) return {};
    const std::string typed = std::to_string(static_cast<std::int64_t>(number));
    std::string hint =
        *port == 0 ? std::string() : typed + " se čte jako port " + std::to_string(*port);
    // Either part may be missing: the semicolon is added only between two parts, the full stop
    // only after at least one.
    if (const std::string com = comPortHint(deviceOf, "COM" + typed); !com.empty())
        hint += (hint.empty() ? "" : "; ") + com;
    return hint.empty() ? hint : hint + ".";
}

// Each message opens with the port and, when known, its device, as in "COM2 (/dev/ttyUSB0)". An
// unset device is treated like an empty one, also in the advice on permissions.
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
        case LineFailure::Console:
            return at +
                   ": toto je terminál, ve kterém program běží, nebo systémová konzole, "
                   "ne sériová linka. Vyberte jiný port.";
        case LineFailure::Ended:
            return at +
                   ": terminál na druhé straně skončil a jeho číslo může dostat jiný program, "
                   "proto se čtení samo neobnoví. Až druhá strana poběží znovu, stiskněte Start "
                   "načítání.";
        case LineFailure::NoAnswer:
            return at +
                   ": zařízení se do několika sekund neozvalo, port se proto neotevřel. U portu "
                   "Bluetooth zapněte zařízení a mějte ho v dosahu; ke kabelu vede jiný port "
                   "(popisek pole Port říká, který).";
        // An empty result keeps reportLineProblem from printing to standard error.
        case LineFailure::Unknown: return {};
    }
    return {};
}

// The window is given an empty explanation too. The printed length is passed explicitly because a
// string_view need not end in a null character.
void reportLineProblem(ReaderWindow& window, std::string_view explanation) {
    window.explainStatus(explanation);
    if (!explanation.empty())
        std::fprintf(stderr, "cd4021-reader: %.*s\n", static_cast<int>(explanation.size()),
                     explanation.data());
}

// The checks run from the earliest cause to the latest: a number that did not fit, no usable port,
// a failed open, and only then success. Each failure returns after a single report.
void reportStart(ReaderState& state, SerialLine& line, ReaderWindow& window,
                 const SettingTexts& texts, const std::optional<SerialSettings>& settings) {
    // Cleared before any return, so a failed start leaves the record inactive and later polls
    // cannot go on reporting the previous connection.
    state.reception = {};
    // Must precede every use of `settings`, which is empty in this case.
    if (!settings) return reportLineProblem(window, tooLargeSetting(texts));
    const std::int16_t port = settings->port;
    const std::string hint =
        typedPortHint(texts[0], [&line](std::int16_t other) { return line.deviceOf(other); });
    if (port == 0)
        return reportLineProblem(window,
                                 portTextProblem(texts[0]) + (hint.empty() ? "" : " " + hint));
    // The failure is asked of the line by port number, as state.portNumber is already 0 here.
    if (state.portNumber == 0) {
        const LineFailure failure = line.lastFailure(port);
        std::string why = failureExplanation(failure, port, line.deviceOf(port), settings->baud);
        // The holder is looked up only for a busy port, where it explains the failure; the search
        // is slow.
        if (failure == LineFailure::Busy)
            if (const auto holder = line.holderOf(port))
                why += " Drží ho " + holderName(*holder) + ".";
        // The hint gets its own line ahead of the reason, but is dropped when there is no reason
        // to show.
        return reportLineProblem(window, hint.empty() || why.empty() ? why : hint + "\n" + why);
    }
    state.reception = {true, hint, openPortDescription(line, port), settingsText(*settings), 0, 0};
    window.explainStatus(receptionReport(state.reception));
}

// Arriving bytes raise the count and end any silence. Silent polls are counted only up to
// kSilentPollsBeforeHint: with a limit of 3, the third one looks up the port and shows the hint,
// and the fourth returns without touching the window. The slow holder search thus runs once per
// silence.
void noteReception(ReaderState& state, SerialLine& line, ReaderWindow& window,
                   std::size_t arrived) {
    Reception& reception = state.reception;
    // While a loss is shown, its explanation must not be overwritten by the reception text.
    if (!reception.active || state.shownLoss != LineFailure::Unknown) return;
    if (arrived > 0) {
        reception.bytes += arrived;
        reception.silentPolls = 0;
    } else if (reception.silentPolls < kSilentPollsBeforeHint &&
               ++reception.silentPolls == kSilentPollsBeforeHint) {
        // Looked at again now: another program may have taken the port since the start.
        reception.port = openPortDescription(line, state.portNumber);
    } else {
        return;  // nothing new to say
    }
    window.explainStatus(receptionReport(reception));
}

// Relies on state.portNumber still naming the port. Resetting the silent polls removes the hint
// and starts a full new wait, while the byte count is kept.
void resumeReception(ReaderState& state, SerialLine& line, ReaderWindow& window) {
    Reception& reception = state.reception;
    if (!reception.active) return;
    reception.port = openPortDescription(line, state.portNumber);
    reception.silentPolls = 0;
    window.explainStatus(receptionReport(reception));
}

// Joins up to five parts by line feeds; an empty hint or port description leaves no blank line
// behind.
std::string receptionReport(const Reception& reception) {
    std::string report = reception.typedHint.empty() ? "" : reception.typedHint + "\n";
    report += reception.port.empty() ? "" : reception.port + "\n";
    report += reception.settings +
              "\nPřijato od startu: " + counted(reception.bytes, "bajt", "bajty", "bajtů") + ".";
    // The counter stays at the limit during a long silence, so the hint remains until bytes arrive
    // or reception resumes.
    if (reception.silentPolls >= kSilentPollsBeforeHint)
        report +=
            "\nUž několik sekund nic nepřišlo. Zkontrolujte, že je vybrán port, kam vede "
            "kabel, a rychlost v baudech, jakou posílá PICAXE.";
    return report;
}

}  // namespace reading
