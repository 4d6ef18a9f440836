#include "quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace window {

QuietScrollBar::QuietScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QuietScrollBar::Look QuietScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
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

}  // namespace window
