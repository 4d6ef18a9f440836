// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp_panel.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "input_names.h"
#include "shown_tool_tips.h"

namespace inputs_view {

namespace {
const QColor kOn(220, 30, 30);
const QColor kFlash(255, 160, 0);
}  // namespace

QString valueHeading(std::uint8_t value) {
    const QString bits = QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0'));
    return QStringLiteral("Hodnota %1 = %2 %3").arg(value).arg(bits.left(4), bits.mid(4));
}

Lamp::Lamp(int input, QWidget* parent) : QWidget(parent), input_(input) {
    setObjectName(QStringLiteral("lamp%1").arg(input));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    look_.name = defaultInputName(input);
    setAccessibleName(QStringLiteral("%1: zatím nic").arg(look_.name));
}

// A screen reader says a notification when it is shown, and passes over its new name: shown
// at each announcement while the window is open, and hidden until the first and while the
// window is closed, so that a closed window says nothing and opening it no empty notification
// nor one that no longer holds.
void LampPanel::announce(const QString& text) {
    announcement_->setText(text);
    announcement_->setAccessibleName(text);
    if (!isVisible()) {
        announcement_->hide();
        return;
    }
    if (announcement_->isHidden()) {
        announcement_->show();  // which Qt tells
        return;
    }
    QAccessibleEvent shown(announcement_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void Lamp::setLook(const LampLook& look) {
    if (look.high == look_.high && look.flashing == look_.flashing && look.name == look_.name)
        return;
    look_ = look;
    setAccessibleName(look.high
                          ? QStringLiteral("%1: log. %2").arg(look.name).arg(*look.high ? 1 : 0)
                          : QStringLiteral("%1: zatím nic").arg(look.name));
    update();
}

QSize Lamp::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {std::max(metrics.horizontalAdvance(QStringLiteral("Vstup 0")) + 8, 64),
            5 * metrics.height() + 36};
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    // The digit, larger, so that lamps and digits read alike.
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.6);
    big.setBold(true);
    painter.setFont(big);
    const int digitHeight = QFontMetrics(big).height();
    painter.drawText(QRect(0, 0, width(), digitHeight), Qt::AlignCenter,
                     look_.high ? QString::number(*look_.high ? 1 : 0) : QStringLiteral("–"));
    painter.setFont(font());

    const int diameter = std::min(width() - 12, 30);
    const QRectF circle((width() - diameter) / 2.0, digitHeight + 6, diameter, diameter);
    if (look_.flashing) {
        painter.setPen(QPen(kFlash, 4));
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
    }
    painter.setPen(QPen(look_.high && *look_.high ? kOn.darker(140) : text, 2));
    painter.setBrush(look_.high && *look_.high ? QBrush(kOn) : Qt::NoBrush);
    painter.drawEllipse(circle);

    const int below = int(circle.bottom()) + 6;
    painter.setPen(text);
    painter.drawText(QRect(0, below, width(), line), Qt::AlignCenter,
                     metrics.elidedText(look_.name, Qt::ElideRight, width()));
    painter.drawText(QRect(0, below + line, width(), line), Qt::AlignCenter,
                     QString::number(1 << input_));
    if (hasFocus()) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

bool Lamp::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTipSource_) {
        on_screen::showToolTip(static_cast<const QHelpEvent&>(*event), this,
                               toolTipSource_(input_));
        return true;
    }
    return QWidget::event(event);
}

void Lamp::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(input_, event->globalPos());
}

namespace {

// Holds the heading's label out of the window's layout: a new text, as each tick with values
// brings, lays out the window only when it changes the label's height.
class HeadingHolder final : public QWidget {
public:
    HeadingHolder(QLabel* label, QWidget* parent) : QWidget(parent), label_(label) {
        label->setParent(this);
    }
    QSize sizeHint() const override { return label_->sizeHint(); }
    QSize minimumSizeHint() const override { return label_->minimumSizeHint(); }
    bool hasHeightForWidth() const override { return label_->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return label_->heightForWidth(width); }

protected:
    bool event(QEvent* event) override {
        // The label's parent has no layout: the label asks it, and it asks its own only then.
        if (event->type() == QEvent::LayoutRequest && heightForWidth(width()) != height())
            updateGeometry();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }

private:
    QLabel* label_;
};

}  // namespace

LampPanel::LampPanel(QWidget* parent)
    : QWidget(parent), heading_(new QLabel(this)), announcement_(new Announcement(this)) {
    announcement_->setObjectName(QStringLiteral("lampsAnnouncement"));
    announcement_->setFixedSize(1, 1);
    announcement_->hide();
    setObjectName(QStringLiteral("lamps"));
    heading_->setObjectName(QStringLiteral("valueHeading"));
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setWordWrap(true);
    QFont font = heading_->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading_->setFont(font);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new HeadingHolder(heading_, this));
    auto* row = new QHBoxLayout;
    for (int input = 7; input >= 0; --input) {
        lamps_[input] = new Lamp(input, this);
        row->addWidget(lamps_[input]);
        if (input == 4) row->addSpacing(12);  // the two nibbles, as the heading groups them
    }
    column->addLayout(row);
}

}  // namespace inputs_view
