// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll bar's value is an int, and the view's top line may pass what an int holds: up to
// INT_MAX lines the value is the top line, as in Qt's own text boxes; beyond, it is scaled.
#pragma once

#include <cstddef>

namespace text_view {

// The scroll bar's maximum when `lastTop` is the last line that can be at the top.
int scrollMaximum(std::size_t lastTop);
int scrollValueOfLine(std::size_t line, std::size_t lastTop);
// The line a value stands for: the value that line gives is the value again.
std::size_t lineOfScrollValue(int value, std::size_t lastTop);

}  // namespace text_view
