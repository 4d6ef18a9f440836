// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace text_view {

QuietScrollBar::QuietScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QuietScrollBar::Look QuietScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look now{
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
    // At the maximum the slider is at the end. Past 2^19 Qt works its place out in floating
    // point and puts it a pixel higher or lower as the range grows: no change worth a repaint
    // at every tick (the groove's fill wakes Qt's painting threads).
    if (now.atMaximum) now.slider.moveTop(0);
    return now;
}

void QuietScrollBar::setPosition(int maximum, int pageStep, int value) {
    // One at a time, each would repaint for the state between them (a new range with the old
    // value is a slider one pixel off the end).
    settingAll_ = true;
    setRange(0, maximum);
    setPageStep(pageStep);
    setValue(value);
    settingAll_ = false;
    if (look() != painted_) update();
}

void QuietScrollBar::sliderChange(SliderChange change) {
    if (!settingAll_) QScrollBar::sliderChange(change);
}

void QuietScrollBar::paintEvent(QPaintEvent* event) {
    painted_ = look();
    QScrollBar::paintEvent(event);
}

}  // namespace text_view
