// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace app {

// Qt's own texts (context menus, message box buttons) in Czech, whatever the system's language.
void installCzechTranslations(QCoreApplication& app);

}  // namespace app
