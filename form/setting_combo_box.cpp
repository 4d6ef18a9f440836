// SPDX-License-Identifier: GPL-3.0-or-later
#include "setting_combo_box.h"

#include <QWheelEvent>

namespace form {

SettingComboBox::SettingComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);  // not the wheel's: it would take the focus, then the value
}

void SettingComboBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();  // on to what lies under it
}

}  // namespace form
