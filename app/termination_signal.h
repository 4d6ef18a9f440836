// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace app {

// SIGTERM, SIGINT and SIGHUP close `window` as the system closing it would, so the port is
// released, once the handler that runs (a save, say) has finished.
void closeOnTerminationSignal(QWidget& window);

}  // namespace app
