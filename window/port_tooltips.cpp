#include "port_tooltips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

#include "reading/line_report.h"
#include "reading/serial_settings.h"

namespace window {

PortTooltips::PortTooltips(QComboBox* combo, DeviceOf deviceOf)
    : QObject(combo), combo_(combo), deviceOf_(std::move(deviceOf)) {
    combo_->installEventFilter(this);
    combo_->view()->installEventFilter(this);  // its list, as it pops up
}

bool PortTooltips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ && event->type() == QEvent::ToolTip)
        combo_->setToolTip(describe(combo_->currentText()));
    else if (watched == combo_->view() && event->type() == QEvent::Show)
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
