// SPDX-License-Identifier: GPL-3.0-or-later
// Where a notice goes: where it covers neither the buttons nor the status, so that the window
// can still be used and read while it is up.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace form {

// The top left corner of a notice of `notice` size (with its frame), all in screen
// coordinates: beside `keepClear` (the controls it must not cover) over the rest of `window`,
// else below, above or left of `window`, whichever first fits on `screen`; beside `keepClear`
// when none does.
QPoint noticePosition(const QRect& keepClear, const QRect& window, QSize notice,
                      const QRect& screen);

}  // namespace form
