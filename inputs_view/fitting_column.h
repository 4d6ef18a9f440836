// SPDX-License-Identifier: GPL-3.0-or-later
// A column of a window's rows whose least height is what they take at its least width: a
// window takes its minimum size from its layout's, which leaves out rows that grow taller as
// they narrow (wrapped text, a wrapping row of buttons), and would cut them off.
#pragma once

#include <QVBoxLayout>

namespace inputs_view {

class FittingColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    QSize minimumSize() const override;
};

}  // namespace inputs_view
