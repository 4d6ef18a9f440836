// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_place.h"

#include <algorithm>

namespace inputs_view {

QRect placedBeside(QRect form, QSize size, QMargins frame, QRect available) {
    const int frameWidth = frame.left() + frame.right(), frameHeight = frame.top() + frame.bottom();
    const QSize fits(std::min(size.width(), available.width() - frameWidth),
                     std::min(size.height(), available.height() - frameHeight));
    const int wholeWidth = fits.width() + frameWidth;
    const int right = form.right() + 1, leftOfForm = form.left() - wholeWidth;
    int left;
    if (right + wholeWidth <= available.right() + 1)
        left = right;
    else if (leftOfForm >= available.left())
        left = leftOfForm;
    else  // no room either side: against the side with more room
        left = available.right() + 1 - form.right() > form.left() - available.left()
                   ? available.right() + 1 - wholeWidth
                   : available.left();
    const int top = std::clamp(
        form.top(), available.top(),
        std::max(available.top(), available.bottom() + 1 - (fits.height() + frameHeight)));
    return {left + frame.left(), top + frame.top(), fits.width(), fits.height()};
}

}  // namespace inputs_view
