// SPDX-License-Identifier: GPL-3.0-or-later
// A setting box: an editable combo box whose value the mouse wheel changes only while it has
// the focus. Passing over it with the wheel must not turn 1200 into 4800 unnoticed.
#pragma once

#include <QComboBox>

namespace form {

class SettingComboBox final : public QComboBox {
    Q_OBJECT

public:
    explicit SettingComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace form
