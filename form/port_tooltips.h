// SPDX-License-Identifier: GPL-3.0-or-later
// Combo1's tooltips: which device each COM entry, and the text in the box, stands for: its
// node, what it is, and another program that holds it. They are
// worked out as they are shown, since adapters come and go while the program runs.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "line_report.h"

class QComboBox;

namespace form {

class PortTooltips final : public QObject {
    Q_OBJECT

public:
    using FactsOf = std::function<reading::PortFacts(std::int16_t port, bool lookForHolder)>;
    PortTooltips(QComboBox* combo, FactsOf factsOf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void describeBox();
    QString describe(const QString& text, bool lookForHolder) const;

    QComboBox* combo_;
    QObject* list_;
    QWidget* entries_;  // the list's viewport, where its entries' tooltips are asked for
    FactsOf factsOf_;
};

}  // namespace form
