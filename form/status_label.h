// SPDX-License-Identifier: GPL-3.0-or-later
// Label1: the status, whose changes a screen reader says. Orca presents an object of the
// notification role when it is shown; a status label's change of text it passes over, as it
// does every label's that does not have the focus.
#pragma once

#include <QLabel>

namespace form {

class StatusLabel final : public QLabel {
    Q_OBJECT

public:
    explicit StatusLabel(const QString& text, QWidget* parent = nullptr);

    // Shows `status` and, for screen readers, announces it.
    void showStatus(const QString& status);
    // Sets the tooltip, which is also the description that screen readers give; while it is
    // shown, it changes in place (the count of bytes goes on rising under the pointer).
    void explain(const QString& explanation);
};

}  // namespace form
