// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitting_column.h"

#include <algorithm>

namespace inputs_view {

// Raises the rows' own minimum height to what wrapping rows need at the minimum width; it is never
// lowered.
QSize FittingColumn::minimumSize() const {
    QSize least = QVBoxLayout::minimumSize();
    if (hasHeightForWidth())
        least.setHeight(std::max(least.height(), heightForWidth(least.width())));
    return least;
}

}  // namespace inputs_view
