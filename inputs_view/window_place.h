// SPDX-License-Identifier: GPL-3.0-or-later
// Where the inputs window opens: beside Form1, not over it, kept within the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace inputs_view {

// The client rectangle for a window of `size` (shrunk to what fits) and `frame`: right of
// `form`'s frame where there is room, else left of it, else where it overlaps least, and
// always within `available`.
QRect placedBeside(QRect form, QSize size, QMargins frame, QRect available);

}  // namespace inputs_view
