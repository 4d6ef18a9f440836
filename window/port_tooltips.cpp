#include "port_tooltips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

#include "reading/serial_settings.h"

namespace window {

PortTooltips::PortTooltips(QComboBox* combo, FactsOf factsOf)
    : QObject(combo), combo_(combo), list_(combo->view()), factsOf_(std::move(factsOf)) {
    combo_->installEventFilter(this);
    list_->installEventFilter(this);  // the list, as it pops up
}

// Only the two events are looked at: others also come while the box is being destroyed. The
// list's entries don't look for a program that holds their port, as they are worked out all at
// once; the box's own tooltip does.
bool PortTooltips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && watched == combo_)
        combo_->setToolTip(describe(combo_->currentText(), true));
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

}  // namespace window
