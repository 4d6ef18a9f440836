#include "control_tooltips.h"

#include <array>
#include <utility>

#include "line_report.h"

namespace window {

namespace {

QString bytes(std::uintmax_t count) {
    return QString::fromStdString(reading::counted(count, "bajt", "bajty", "bajtů"));
}

}  // namespace

QString fixedToolTip(std::string_view name, const QString& accessibleName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> texts = {{
        {"Combo2", "musí být stejná, jakou posílá PICAXE."},
        {"Combo3", "0 žádná, 1 lichá, 2 sudá, 3 mark, 4 space."},
        {"Combo4", "5 až 8."},
        {"Combo5", "0 jeden, 1 jeden a půl, 2 dva."},
        {"Combo6",
         "hodnota nic nemění. Přijatá data čekají v systému, dokud je program nepřečte, "
         "a nic se neztratí při žádné z hodnot."},
        {"Command1",
         "Otevře port podle nastavení vlevo a začne číst. Jak to dopadlo, ukazuje stav pod "
         "nastavením a jeho bublina."},
        {"Command4", "Zavře port. Přijatý text zůstane v poli."},
        {"Command2", "Smaže přijatý text v poli. Soubor DATA.TXT se nemění."},
        {"Command3", "Zavře port a ukončí program."},
    }};
    for (const auto& [control, text] : texts) {
        if (control != name) continue;
        const QString says = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return name.starts_with("Combo") ? accessibleName + QStringLiteral(": ") + says : says;
    }
    return {};
}

QString saveToolTip(const std::string& file, const std::optional<SavedRecord>& last) {
    QString tip = QStringLiteral(
                      "Připojí čas a celý obsah pole na konec souboru %1. Úspěšné uložení se "
                      "nijak neohlásí, ohlásí se jen chyba. Každé další uložení zapíše celé pole "
                      "znovu, i s tím, co už v souboru je; chcete-li jen nové hodnoty, smažte pole "
                      "po uložení tlačítkem Smazat zápis.")
                      .arg(QString::fromStdString(file));
    if (last)
        tip += QStringLiteral("\nNaposledy uloženo v %1:%2:%3: z pole %4, soubor má teď %5.")
                   .arg(last->time.hour, 2, 10, QLatin1Char('0'))
                   .arg(last->time.minute, 2, 10, QLatin1Char('0'))
                   .arg(last->time.second, 2, 10, QLatin1Char('0'))
                   .arg(bytes(last->textBytes), bytes(last->fileBytes));
    return tip;
}

}  // namespace window
