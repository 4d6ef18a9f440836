// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1250 code page, one byte at a time, from the system's own conversion.
#pragma once

#include <QChar>
#include <optional>

namespace text_view {

// The character the code page gives `byte`; nothing when the conversion calls it invalid.
std::optional<QChar> windows1250Character(unsigned char byte);

}  // namespace text_view
