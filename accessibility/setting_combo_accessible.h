// SPDX-License-Identifier: GPL-3.0-or-later
// A setting box as screen readers see it: a combo box named by what it sets. Qt's own
// interface for combo boxes gives their value as the name on Linux, so all six would be heard
// only as their current text ("1200 editable combo box").
#pragma once

class QAccessibleInterface;
class QObject;

namespace accessibility {

// The interface of `object` when it is a SettingComboBox; null otherwise.
QAccessibleInterface* settingComboAccessible(QObject* object);

}  // namespace accessibility
