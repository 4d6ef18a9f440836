// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's idle cost: a bare Qt window with a 100 ms timer that does
// nothing, as the program's window has.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(578, 290);
    window.setWindowTitle("bare");
    window.show();
    QTimer timer;
    timer.start(100);
    return QApplication::exec();
}
