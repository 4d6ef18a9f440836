// SPDX-License-Identifier: GPL-3.0-or-later
#include "czech_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

// Makes Czech the default locale, then loads Qt's Czech catalogue from Qt's translations folder.
// If it can't be loaded, Qt's texts stay untranslated while the locale remains Czech.
void installCzechTranslations(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto* qtbase = new QTranslator(&app);
    if (qtbase->load(QStringLiteral("qtbase_cs"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
}

}  // namespace app
