// A setting box as screen readers see it: a combo box named by what it sets. Qt's own
// interface for combo boxes gives their value as the name on Linux, so all six would be heard
// only as their current text ("1200 editable combo box").
#pragma once

namespace window {

// Registers the accessibility interface of SettingComboBox; safe to call more than once.
void installSettingComboAccessibility();

}  // namespace window
