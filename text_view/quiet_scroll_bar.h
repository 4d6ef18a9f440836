// SPDX-License-Identifier: GPL-3.0-or-later
// Text4's scroll bar: repaints only when what it shows changes. At the line rate its range grows
// at every tick while, past a screenful of lines, its slider stays on the same pixels; a repaint
// of the whole bar each time cost more than the rows of text that came in.
#pragma once

#include <QRect>
#include <QScrollBar>

namespace text_view {

class QuietScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    explicit QuietScrollBar(QWidget* parent = nullptr);

    // Sets the three together, and repaints once if that moved what is shown.
    void setPosition(int maximum, int pageStep, int value);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a change of range or value can change on the screen.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    Look painted_;
    bool settingAll_ = false;
};

}  // namespace text_view
