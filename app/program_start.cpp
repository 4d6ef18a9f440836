// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr const char* kUsage = "Použití: cd4021-reader [--inputs | --help | --version]";

// What Qt says while it connects to the display, held back: on success it is passed on as Qt
// would have printed it; on failure one line of ours stands for all of it.
std::vector<std::string> heldBack;

void holdBackStartMessages(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type != QtFatalMsg) {
        heldBack.push_back(qFormatLogMessage(type, context, message).toStdString());
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        std::fputs(
            "cd4021-reader: okno nelze otevřít: není žádný displej (DISPLAY není nastaveno).\n",
            stderr);
    else
        std::fprintf(stderr, "cd4021-reader: okno nelze otevřít: displej %s není k dispozici.\n",
                     display);
    // Qt aborts after a fatal message, and there is no window yet to close: end here.
    std::_Exit(1);
}

}  // namespace

bool asksForInputs(int argc, char* argv[]) {
    return argc == 2 && std::string(argv[1]) == "--inputs";
}

std::optional<int> answerCommandLine(int argc, char* argv[]) {
    if (argc == 1 || asksForInputs(argc, argv)) return std::nullopt;
    const std::string option = argv[1];
    if (argc == 2 && option == "--help") {
        std::printf(
            "%s\n"
            "Zobrazuje, co PICAXE čtoucí posuvný registr CD4021 posílá po sériové lince, a na\n"
            "požádání to ukládá s časem do souboru DATA.TXT v aktuální složce.\n"
            "Port COMn je n-tý sériový port počítače, nebo zařízení v proměnné RS232_COMn.\n"
            "\n"
            "  --inputs   otevře i okno s průběhem vstupů\n"
            "  --help     vypíše tuto nápovědu\n"
            "  --version  vypíše verzi\n",
            kUsage);
        return 0;
    }
    if (argc == 2 && option == "--version") {
        std::printf("cd4021-reader %s\n", CD4021_VERSION);
        return 0;
    }
    std::fprintf(stderr, "cd4021-reader: neznámá volba %s. %s\n", argv[1], kUsage);
    return 2;
}

std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[]) {
    const QtMessageHandler previous = qInstallMessageHandler(holdBackStartMessages);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const std::string& message : heldBack) std::fprintf(stderr, "%s\n", message.c_str());
    heldBack.clear();
    return application;
}

}  // namespace app
