// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest's main with a QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "accessible_interfaces.h"
#include "czech_translations.h"

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app::installCzechTranslations(app);
    app::installAccessibleInterfaces();
    return RUN_ALL_TESTS();
}
