// SPDX-License-Identifier: GPL-3.0-or-later
// cd4021-reader: shows what a PICAXE reading a CD4021 sends over a serial line.
#include <QApplication>
#include <cstdio>
#include <new>

#include "accessible_interfaces.h"
#include "czech_translations.h"
#include "failed_write_signals.h"
#include "form1.h"
#include "program_icon.h"
#include "program_start.h"
#include "received_hold.h"
#include "rs232_library.h"
#include "running_mark.h"
#include "termination_signal.h"

// Runs the program: the command line and the address space are dealt with first, and either can
// end the run before a display is opened. Then the window is built and the event loop runs until
// it quits, its result being the exit status.
int main(int argc, char* argv[]) {
    reading::letFailedWritesReturnErrors();
    // Any value ends the run, 0 included, since the test is whether the optional holds one.
    if (const auto status = app::answerCommandLine(argc, argv)) return *status;
    const bool showInputs = app::asksForInputs(argc, argv);
    if (const auto status = app::refuseShortAddressSpace()) return *status;
    app::markAsRunning();
    app::keepMallocToOneArena();
    try {
        const auto app = app::openDisplay(argc, argv);
        app::setProgramIcon();
        app::installCzechTranslations(*app);
        app::installAccessibleInterfaces();
        // Declared before form1, which is given both: locals are destroyed in reverse order, so
        // they outlive it.
        serial::Rs232Library line;
        hold::ReceivedHold received;
        form::Form1 form1(received, line);
        app::closeOnTerminationSignal(form1);
        form1.show();
        if (showInputs) form1.showInputs();
        return QApplication::exec();
    } catch (const std::bad_alloc&) {
        // Where the address space is too short for the window itself (`ulimit -v`).
        std::fputs(
            "cd4021-reader: program nemá dost paměti nebo adresního prostoru (je nastaveno "
            "omezení ulimit -v?), a proto končí.\n",
            stderr);
        return 1;
    }
}
