// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_icon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace app {

void setProgramIcon() {
    // The PNGs that the build rendered from packaging/icons/cd4021-reader.svg, linked in as
    // resources: the same on both systems, installed or not.
    QIcon icon;
    const QDir sizes(":/icons");
    for (const QString& png : sizes.entryList({"*.png"})) icon.addFile(sizes.filePath(png));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName("cd4021-reader");
}

}  // namespace app
