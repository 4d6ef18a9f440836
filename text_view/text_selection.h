// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's selection and caret, as byte offsets into the received text: the anchor stays where the
// selection began, the caret is where it ends and where the keyboard is. What is selected is
// between the two, whichever comes first.
#pragma once

#include <algorithm>
#include <cstddef>

#include "received_lines.h"

namespace text_view {

class TextSelection {
public:
    TextSelection() = default;
    // Both within a text of `size` bytes.
    TextSelection(std::size_t anchor, std::size_t caret, std::size_t size)
        : anchor_(std::min(anchor, size)), caret_(std::min(caret, size)) {}

    // The word of letters, digits and '_' at `offset`, else the one sign or blank there.
    static TextSelection wordAt(const reading::ReceivedLines& text, std::size_t offset);
    // The whole line at `offset` with its line break, however many of the model's pieces it
    // takes, as a triple click in Qt's text boxes selects it.
    static TextSelection lineAt(const reading::ReceivedLines& text, std::size_t offset);

    std::size_t anchor() const { return anchor_; }
    std::size_t caret() const { return caret_; }
    std::size_t start() const { return std::min(anchor_, caret_); }
    std::size_t end() const { return std::max(anchor_, caret_); }
    bool isEmpty() const { return anchor_ == caret_; }

    // The caret goes to `offset` (within a text of `size` bytes): extending (Shift) keeps the
    // anchor, else nothing stays selected. So Up, Down, Home and End with a selection clear it
    // and move from the caret, as in Qt's read-only text boxes.
    TextSelection caretTo(std::size_t offset, bool extend, std::size_t size) const {
        return {extend ? anchor_ : offset, offset, size};
    }

    bool operator==(const TextSelection&) const = default;

private:
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
};

}  // namespace text_view
