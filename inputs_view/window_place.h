// SPDX-License-Identifier: GPL-3.0-or-later
// Where the inputs window opens: beside Form1, not over it, kept within the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace inputs_view {

// The client rectangle for a window of `size` with `frame`, beside `form` (Form1's frame):
// right of it, left of it, below or above, whichever side holds the largest window of at
// least `least`, shrunk to that side's room. Where no side has that room, the window of
// `least` size against the screen's edge where it covers the least of `form`. Always kept
// within `available` as Form1 is.
QRect placedBeside(QRect form, QSize size, QSize least, QMargins frame, QRect available);

}  // namespace inputs_view
