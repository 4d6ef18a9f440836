// SPDX-License-Identifier: GPL-3.0-or-later
// The eight lamps, Vstup 7 to Vstup 0 from left to right, each under its binary digit and over
// its weight, under a heading that gives the value ("Hodnota 137 = 1000 1001") or says why
// there is none yet. A lamp is filled for log. 1 and hollow for log. 0, so that it reads by
// shape as well as colour; a pulse the tick hid is shown by a ring around it.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace inputs_view {

struct LampLook {
    std::optional<bool> high;  // none before a value came
    bool flashing = false;
    QString name;
};

class Lamp final : public QWidget {
    Q_OBJECT

public:
    Lamp(int input, QWidget* parent);
    int input() const { return input_; }
    const LampLook& look() const { return look_; }
    void setLook(const LampLook& look);
    // What its tooltip says when asked.
    void setToolTipSource(std::function<QString(int)> source) {
        toolTipSource_ = std::move(source);
    }
    QString toolTipText() const { return toolTipSource_ ? toolTipSource_(input_) : QString(); }
    QSize sizeHint() const override;

signals:
    void menuRequested(int input, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int input_;
    LampLook look_;
    std::function<QString(int)> toolTipSource_;
};

// A notification for screen readers, too small to see.
class Announcement final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

class LampPanel final : public QWidget {
    Q_OBJECT

public:
    explicit LampPanel(QWidget* parent);
    Lamp& lamp(int input) { return *lamps_[input]; }
    // Says `text` to screen readers as a notification.
    void announce(const QString& text);
    void setHeading(const QString& heading) { heading_->setText(heading); }
    QString heading() const { return heading_->text(); }

private:
    QLabel* heading_;
    Announcement* announcement_;
    std::array<Lamp*, 8> lamps_{};
};

// "Hodnota 137 = 1000 1001".
QString valueHeading(std::uint8_t value);

}  // namespace inputs_view
