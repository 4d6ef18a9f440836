// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window first opens: the table's position, moved only as far as the screen needs.
#pragma once

#include <QMargins>
#include <QRect>

namespace on_screen {

// `client` moved as little as needed for it and its `frame` to lie within `available`; when
// the window is larger than that, its frame's top left corner stays on the screen, so that the
// title bar can still be grabbed.
QRect keptOnScreen(QRect client, QMargins frame, QRect available);

}  // namespace on_screen
