// cd4021-reader: shows what a PICAXE reading a CD4021 sends over a serial line.
#include <QApplication>

#include "serial/rs232_library.h"
#include "window/czech_translations.h"
#include "window/form1.h"
#include "window/program_start.h"
#include "window/termination_signal.h"

int main(int argc, char* argv[]) {
    if (const auto status = window::answerCommandLine(argc, argv)) return *status;
    const auto app = window::openDisplay(argc, argv);
    window::installCzechTranslations(*app);
    serial::Rs232Library line;
    window::Form1 form1(line);
    window::closeOnTerminationSignal(form1);
    form1.show();
    return QApplication::exec();
}
