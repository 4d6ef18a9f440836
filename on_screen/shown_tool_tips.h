// SPDX-License-Identifier: GPL-3.0-or-later
// How a tooltip is shown. A widget keeps its tooltip as plain text, which screen readers give
// as its description; it is shown in lines of at most about 70 characters, since a long one
// (a folder's path in the save button's) would run across the screen, and with every
// character as it is, so that a folder or a device called "<b>" is not taken for markup.
#pragma once

#include <QObject>
#include <QString>

class QHelpEvent;
class QWidget;

namespace on_screen {

// The longest line, in characters, that a shown tooltip has.
inline constexpr qsizetype kToolTipLineLength = 70;

// `plain` as rich text that shows it exactly: broken at blanks into lines of at most
// kToolTipLineLength characters, a longer word after its last `/` or `\` that fits (a path),
// or else where the line ends; each line break of `plain` kept.
QString shownToolTip(const QString& plain);

// Shows `plain` for `event` on `widget`, as shownToolTip makes it; hides any for an empty one.
void showToolTip(const QHelpEvent& event, QWidget* widget, const QString& plain);

// Shows the tooltips of the widgets it is installed on as shownToolTip makes them.
class ShownToolTips final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace on_screen
