// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_tooltips.h"

#include "control_table.h"
#include "line_report.h"

namespace form {

namespace {

// Composes tooltip texts as QString from UTF-8 sources: fixedToolTip from a table row alone,
// saveToolTip from the target file and the last save, whose two sizes pass through the byte
// formatter here.
QString bytes(std::uintmax_t count) {
    return QString::fromStdString(reading::counted(count, "bajt", "bajty", "bajtů"));
}

}  // namespace

QString fixedToolTip(const ControlRow& row) {
    // Tested before the name is joined on, so Combo1, which has the name "Port" but no tip, gives
    // an empty string and not "Port: ".
    if (row.toolTip.empty()) return {};
    const std::string says = row.kind == ControlKind::ComboBox
                                 ? std::string(row.accessibleName) + ": " + std::string(row.toolTip)
                                 : std::string(row.toolTip);
    return QString::fromStdString(says);
}

QString saveToolTip(const std::string& file, const std::optional<SavedRecord>& last) {
    QString tip = QStringLiteral(
                      "Připojí čas a celý obsah pole na konec souboru %1. Úspěšné uložení se "
                      "nijak neohlásí, ohlásí se jen chyba. Každé další uložení zapíše celé pole "
                      "znovu, i s tím, co už v souboru je; chcete-li jen nové hodnoty, smažte pole "
                      "po uložení tlačítkem Smazat zápis.")
                      .arg(QString::fromStdString(file));
    // These arguments fill only the appended sentence; the file name is already in place, so a
    // percent sign in it is not taken for a marker. Two-digit padding turns 9:05:03 into 09:05:03.
    if (last)
        tip += QStringLiteral("\nNaposledy uloženo v %1:%2:%3: z pole %4, soubor má teď %5.")
                   .arg(last->time.hour, 2, 10, QLatin1Char('0'))
                   .arg(last->time.minute, 2, 10, QLatin1Char('0'))
                   .arg(last->time.second, 2, 10, QLatin1Char('0'))
                   .arg(bytes(last->textBytes), bytes(last->fileBytes));
    return tip;
}

}  // namespace form
