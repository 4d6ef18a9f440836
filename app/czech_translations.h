#pragma once

class QCoreApplication;

namespace window {

// Qt's own texts (context menus, message box buttons) in Czech, whatever the system's language.
void installCzechTranslations(QCoreApplication& app);

}  // namespace window
