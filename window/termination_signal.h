#pragma once

class QWidget;

namespace window {

// SIGTERM and SIGINT close `window` as the system closing it would, so the port is released.
void closeOnTerminationSignal(QWidget& window);

}  // namespace window
