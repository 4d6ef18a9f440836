// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of Form1's Timer1, delivered as its timeout is, without waiting for it.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include "form1.h"

inline void tickTimer1(form::Form1& form) {
    QTimer* timer1 = form.findChild<QTimer*>(QStringLiteral("Timer1"));
    QTimerEvent event(timer1->timerId());
    QCoreApplication::sendEvent(timer1, &event);
}
