// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Left and Ctrl+Right in Text4, as in Qt's text boxes: on to the start of the next word or
// run of signs, over blanks, and back to the start of the previous one; the end of a line is a
// stop of its own, and from there the next line's start, as the start of a line is on the way
// back to the end of the one before.
#pragma once

#include <cstddef>

#include "received_lines.h"

namespace text_view {

std::size_t nextWordStart(const reading::ReceivedLines& text, std::size_t offset);
std::size_t previousWordStart(const reading::ReceivedLines& text, std::size_t offset);

}  // namespace text_view
