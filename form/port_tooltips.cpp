// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_tooltips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

#include "serial_settings.h"

namespace form {

PortTooltips::PortTooltips(QComboBox* combo, FactsOf factsOf)
    : QObject(combo), combo_(combo), list_(combo->view()), factsOf_(std::move(factsOf)) {
    combo_->installEventFilter(this);
    list_->installEventFilter(this);  // the list, as it pops up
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
    return false;
}

QString PortTooltips::describe(const QString& text, bool lookForHolder) const {
    const std::string typed = text.toStdString();
    const auto port = reading::portFromText(typed);
    if (!port || *port == 0) return QString::fromStdString(reading::portTextProblem(typed));
    return QString::fromStdString(reading::portDescription(*port, factsOf_(*port, lookForHolder)));
}

}  // namespace form
