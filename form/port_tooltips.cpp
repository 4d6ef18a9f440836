// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_tooltips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>

#include "serial_settings.h"
#include "shown_tool_tips.h"

namespace form {

PortTooltips::PortTooltips(QComboBox* combo, FactsOf factsOf)
    : QObject(combo),
      combo_(combo),
      list_(combo->view()),
      entries_(combo->view()->viewport()),
      factsOf_(std::move(factsOf)) {
    combo_->installEventFilter(this);
    list_->installEventFilter(this);     // the list, as it pops up
    entries_->installEventFilter(this);  // its entries' tooltips, as they are shown
    // Kept up to date as the box changes too: the tooltip is what screen readers give as its
    // description, also to one who never points at it.
    connect(combo_, &QComboBox::currentTextChanged, this, &PortTooltips::describeBox);
}

void PortTooltips::describeBox() { combo_->setToolTip(describe(combo_->currentText(), false)); }

// Only these events are looked at: others also come while the box is being destroyed. Only
// the tooltip that is about to show looks for a program that holds the port (the search takes
// some milliseconds), not the list's entries, worked out all at once, nor a change of text.
bool PortTooltips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && watched == combo_)
        combo_->setToolTip(describe(combo_->currentText(), true));
    else if (event->type() == QEvent::FocusIn && watched == combo_)
        describeBox();
    else if (event->type() == QEvent::Show && watched == list_)
        for (int i = 0; i < combo_->count(); ++i)
            combo_->setItemData(i, describe(combo_->itemText(i), false), Qt::ToolTipRole);
    else if (event->type() == QEvent::ToolTip && watched == entries_) {
        const auto& help = static_cast<const QHelpEvent&>(*event);
        on_screen::showToolTip(
            help, entries_, combo_->view()->indexAt(help.pos()).data(Qt::ToolTipRole).toString());
        return true;
    }
    return false;
}

// A text that may mean another port than it reads as ("12", "COM12", "/dev/ttyUSB0") says
// which, before what it reads as.
QString PortTooltips::describe(const QString& text, bool lookForHolder) const {
    const std::string typed = text.toStdString();
    const std::string hint = reading::typedPortHint(
        typed, [this](std::int16_t port) { return factsOf_(port, false).device; });
    const auto port = reading::portFromText(typed);
    if (!port || *port == 0)
        return QString::fromStdString(reading::portTextProblem(typed) +
                                      (hint.empty() ? "" : " " + hint));
    const std::string description = reading::portDescription(*port, factsOf_(*port, lookForHolder));
    return QString::fromStdString(hint.empty() ? description : hint + "\n" + description);
}

}  // namespace form
