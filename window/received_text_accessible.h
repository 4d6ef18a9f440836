// Text4 as accessibility tools see it: a read-only multi-line text, like Qt's own text box.
#pragma once

#include <QString>
#include <string_view>

namespace window {

// Registers the accessibility interface of ReceivedTextView; safe to call more than once.
void installReceivedTextAccessibility();

// The bytes as accessibility tools get them: one character per byte, CR LF kept, so that
// character offsets are byte offsets.
QString accessibleText(std::string_view bytes);

}  // namespace window
