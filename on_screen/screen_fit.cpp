// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_fit.h"

#include <algorithm>

namespace on_screen {

// Shifts a client rectangle by what its framed rectangle needs, keeping its size.
QRect keptOnScreen(QRect client, QMargins frame, QRect available) {
    const QRect whole = client.marginsAdded(frame);
    // With 100 pixels from 0, a width of 120 gives -20, which max lifts to 0.
    const int left =
        std::max(available.left(), std::min(whole.left(), available.right() + 1 - whole.width()));
    const int top =
        std::max(available.top(), std::min(whole.top(), available.bottom() + 1 - whole.height()));
    return client.translated(left - whole.left(), top - whole.top());
}

}  // namespace on_screen
