// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_tool_tips.h"

#include <algorithm>

#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace on_screen {

namespace {

// Where a word too long for the `room` left may break: after its last `/` or `\` within it;
// 0 when there is none.
qsizetype breakWithin(const QString& word, qsizetype room) {
    for (qsizetype at = std::min(room, word.size()) - 1; at > 0; --at)
        if (word[at] == u'/' || word[at] == u'\\') return at + 1;
    return 0;
}

// Adds `word` to the line being filled, starting new lines as it needs.
void addWord(QStringList& lines, QString& line, QString word) {
    const auto flush = [&] {
        lines.append(line);
        line.clear();
    };
    const auto append = [&](const QString& part) {
        if (!line.isEmpty()) line += u' ';
        line += part;
    };
    for (;;) {
        const qsizetype room =
            line.isEmpty() ? kToolTipLineLength : kToolTipLineLength - line.size() - 1;
        if (word.size() <= room) return append(word);
        if (word.size() <= kToolTipLineLength) {  // fits on a line of its own
            flush();
            continue;
        }
        qsizetype cut = breakWithin(word, room);
        if (cut == 0) {
            if (!line.isEmpty()) {
                flush();
                continue;
            }
            cut = kToolTipLineLength;                    // no place to break it in a whole line
            if (word[cut - 1].isHighSurrogate()) --cut;  // nor between a character's halves
        }
        append(word.left(cut));
        flush();
        word = word.mid(cut);
    }
}

}  // namespace

QString shownToolTip(const QString& plain) {
    QStringList lines;
    for (const QString& paragraph : plain.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts))
            addWord(lines, line, word);
        lines.append(line);
    }
    for (QString& line : lines) line = line.toHtmlEscaped();
    // Rich text whatever the text holds; "pre" keeps Qt from breaking the lines again.
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

void showToolTip(const QHelpEvent& event, QWidget* widget, const QString& plain) {
    if (plain.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), shownToolTip(plain), widget, {},
                           widget->toolTipDuration());
}

bool ShownToolTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // One without a tooltip lets its parent show one, as Qt does.
    if (widget == nullptr || widget->toolTip().isEmpty()) return false;
    showToolTip(static_cast<const QHelpEvent&>(*event), widget, widget->toolTip());
    return true;
}

}  // namespace on_screen
