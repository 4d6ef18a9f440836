// SPDX-License-Identifier: GPL-3.0-or-later
#include "notice_place.h"

#include <array>

namespace form {

// Tries four corners in a fixed order and takes the first where the whole notice is on the screen
// and misses the controls.
QPoint noticePosition(const QRect& keepClear, const QRect& window, QSize notice,
                      const QRect& screen) {
    // QRect::right() is the last column inside: left 200, width 100 gives 299, so 300.
    const QPoint beside(keepClear.right() + 1, keepClear.top());
    const std::array<QPoint, 4> candidates = {
        beside,
        QPoint(window.left(), window.bottom() + 1),
        QPoint(window.left(), window.top() - notice.height()),
        QPoint(window.left() - notice.width(), window.top()),
    };
    for (const QPoint& corner : candidates) {
        const QRect placed(corner, notice);
        if (screen.contains(placed) && !placed.intersects(keepClear)) return corner;
    }
    return beside;
}

}  // namespace form
