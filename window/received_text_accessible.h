// Text4 as accessibility tools see it: a read-only multi-line text, like Qt's own text box.
#pragma once

namespace window {

// Registers the accessibility interface of ReceivedTextView; safe to call more than once.
void installReceivedTextAccessibility();

}  // namespace window
