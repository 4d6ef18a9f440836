#include "port_tooltips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

#include "reading/line_report.h"
#include "reading/serial_settings.h"

namespace window {

PortTooltips::PortTooltips(QComboBox* combo, DeviceOf deviceOf)
    : QObject(combo), combo_(combo), list_(combo->view()), deviceOf_(std::move(deviceOf)) {
    combo_->installEventFilter(this);
    list_->installEventFilter(this);  // the list, as it pops up
}

// Only the two events are looked at: others also come while the box is being destroyed.
bool PortTooltips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && watched == combo_)
        combo_->setToolTip(describe(combo_->currentText()));
    else if (event->type() == QEvent::Show && watched == list_)
        for (int i = 0; i < combo_->count(); ++i)
            combo_->setItemData(i, describe(combo_->itemText(i)), Qt::ToolTipRole);
    return false;
}

QString PortTooltips::describe(const QString& text) const {
    const auto port = reading::portFromText(text.toStdString());
    if (!port) return {};
    return QString::fromStdString(
        reading::portDescription(*port, *port == 0 ? std::nullopt : deviceOf_(*port)));
}

}  // namespace window
