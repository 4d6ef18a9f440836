// SPDX-License-Identifier: GPL-3.0-or-later
// A row of controls that goes on in a row below where the width is too small for the next one,
// so that a narrow window, as beside Form1 at a large scale, shows every control whole.
#pragma once

#include <QLayout>
#include <QList>

namespace inputs_view {

class WrappingRow final : public QLayout {
public:
    WrappingRow() = default;
    ~WrappingRow() override;

    // Controls that stay together, as a label with its field.
    void addGroup(QLayout* group);
    // More room before the next item, where it follows in the same row.
    void addSpacing(int pixels) { spacingBefore_ += pixels; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(entries_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // As narrow as the widest item and as high as the tallest: its rows' height at a width is
    // heightForWidth's.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int spacingBefore;
    };
    // Lays the items out within `rect` (placing them only if `place`); the height they take.
    int arrange(const QRect& rect, bool place) const;
    int styleSpacing(Qt::Orientation orientation) const;

    QList<Entry> entries_;
    int spacingBefore_ = 0;
};

}  // namespace inputs_view
