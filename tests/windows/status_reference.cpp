// SPDX-License-Identifier: GPL-3.0-or-later
// The status label and its tooltip as Form1 draws them after a start, for end_to_end.py to
// compare pixel for pixel with what the real program's window shows. Run beside the real program,
// in the same Wine prefix, it draws with the same DLLs, style and fonts.
//
// status_reference FOLDER PORT_TEXT...   writes into FOLDER 0-window.png, the window's client
// area before any start, and for the n-th port text (from 1), after a start with the port box
// reading it:
//   n-window.png   the window's client area;
//   n-tooltip.png  Label1's tooltip, as its window draws it;
//   n-tooltip.txt  the tooltip's text as Label1 keeps it, plain, in UTF-8;
// and label.txt, Label1's place in the client area: "left top width height".
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QWindow>
#include <cstdio>

#include "form1.h"
#include "rs232_library.h"
#include "shown_tool_tips.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Events handled until `done` holds, for at most ten seconds.
template <typename Condition>
bool waitFor(Condition done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10'000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The tooltip window that shows `plain`, as Form1 shows it.
QLabel* toolTipShowing(const QString& plain) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            if (auto* tip = qobject_cast<QLabel*>(widget);
                tip->text() == on_screen::shownToolTip(plain))
                return tip;
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: status_reference FOLDER PORT_TEXT...\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    serial::Rs232Library line;
    hold::ReceivedHold received;
    form::Form1 form(received, line);
    form.show();
    if (!waitFor([&] { return form.windowHandle()->isExposed(); }))
        return std::fputs("status_reference: the window did not show\n", stderr), 1;
    auto* label = form.findChild<QLabel*>("Label1");
    const QRect place(label->mapTo(&form, QPoint(0, 0)), label->size());
    bool written = writeFile(folder.filePath("label.txt"), QStringLiteral("%1 %2 %3 %4\n")
                                                               .arg(place.left())
                                                               .arg(place.top())
                                                               .arg(place.width())
                                                               .arg(place.height())
                                                               .toUtf8()) &&
                   form.grab().save(folder.filePath("0-window.png"));

    for (int n = 1; n < argc - 1; ++n) {
        QToolTip::hideText();
        form.findChild<QComboBox*>("Combo1")->setEditText(QString::fromLocal8Bit(argv[n + 1]));
        form.findChild<QPushButton*>("Command1")->click();
        // Asked for where the pointer would be, in the middle of the label.
        const QPoint middle = label->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, label->mapToGlobal(middle));
        QApplication::sendEvent(label, &help);
        // While a port is open, the tooltip changes as bytes arrive.
        QLabel* tip = nullptr;
        if (!waitFor([&] { return (tip = toolTipShowing(label->toolTip())) != nullptr; }))
            return std::fputs("status_reference: the tooltip did not show\n", stderr), 1;
        const QString prefix = QString::number(n) + u'-';
        written = written && form.grab().save(folder.filePath(prefix + "window.png")) &&
                  tip->grab().save(folder.filePath(prefix + "tooltip.png")) &&
                  writeFile(folder.filePath(prefix + "tooltip.txt"), label->toolTip().toUtf8());
    }
    if (!written) std::fputs("status_reference: the pictures could not be written\n", stderr);
    return written ? 0 : 1;
}
