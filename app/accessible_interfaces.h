// Our widgets' accessible interfaces, registered once, at start.
#pragma once

namespace window {

// Registers the factory of our widgets' interfaces with Qt; once, after the application is made
// and before any window.
void installAccessibleInterfaces();

}  // namespace window
