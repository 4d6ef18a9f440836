// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "parent_console.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "Použití: cd4021-reader [--inputs] [--data-folder=documents] | --help | --version";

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

// Documents as the system names it now: on Windows its known folder, followed where the user
// moved it (into OneDrive, onto another disk); on Linux XDG's. Where it can't be entered, the
// folder the program was started from stays, and one line says so.
void enterDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir::setCurrent(documents)) return;
    std::fprintf(stderr,
                 "cd4021-reader: do složky Dokumenty (%s) nelze přejít; DATA.TXT bude ve složce, "
                 "ze které byl program spuštěn.\n",
                 documents.toLocal8Bit().constData());
}

}  // namespace

bool asksForInputs(int argc, char* argv[]) {
    return argc > 1 && std::string(argv[1]) == "--inputs";
}

std::optional<int> answerCommandLine(int argc, char* argv[]) {
    // --inputs first goes with the options that open the window.
    if (asksForInputs(argc, argv)) {
        --argc;
        ++argv;
    }
    if (argc == 1) return std::nullopt;
    const std::string option = argv[1];
    if (argc == 2 && option == "--data-folder=documents") {
        enterDocumentsFolder();
        return std::nullopt;
    }
    useParentConsole();
    if (argc == 2 && option == "--help") {
        std::printf(
            "%s\n"
            "Zobrazuje, co PICAXE čtoucí posuvný registr CD4021 posílá po sériové lince, a na\n"
            "požádání to ukládá s časem do souboru DATA.TXT v aktuální složce.\n"
            "Port COMn je n-tý sériový port počítače, nebo zařízení v proměnné RS232_COMn.\n"
            "\n"
            "  --inputs                 otevře i okno s průběhem vstupů\n"
            "  --help                   vypíše tuto nápovědu\n"
            "  --version                vypíše verzi a licenci\n"
            "  --data-folder=documents  DATA.TXT ukládá do složky Dokumenty (tak program\n"
            "                           spouští nabídka Start ve Windows)\n",
            kUsage);
        return 0;
    }
    if (argc == 2 && option == "--version") {
        std::printf(
            "cd4021-reader %s\n"
            "Licence GPL-3.0-or-later: GNU General Public License verze 3 nebo pozdější\n"
            "<https://www.gnu.org/licenses/gpl-3.0.html>. Program je svobodný software: smíte\n"
            "ho šířit a měnit. Je bez jakékoli záruky v rozsahu, jaký dovoluje zákon.\n",
            CD4021_VERSION);
        return 0;
    }
    std::fprintf(stderr, "cd4021-reader: neznámá volba %s. %s\n", argv[1], kUsage);
    return 2;
}

std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[]) {
    const QtMessageHandler previous = qInstallMessageHandler(holdBackStartMessages);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Qt's raster engine hands large fills and image conversions to this pool, which starts a
    // thread per core, each with its stack and its own malloc arena (8 MiB and 64 MiB of
    // addresses): under `ulimit -v` those took more than the text, and a thread that could not
    // start hung the painting. One thread does what the window asks of it (the view fills in
    // bands too small for the pool); the headroom that the stores leave is measured with it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    qInstallMessageHandler(previous);
    for (const std::string& message : heldBack) std::fprintf(stderr, "%s\n", message.c_str());
    heldBack.clear();
    return application;
}

}  // namespace app
