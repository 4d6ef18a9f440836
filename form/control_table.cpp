// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_table.h"

namespace form {

// Builds the rows once, on the first call, and hands out a view of that same static vector, so the
// span stays valid between calls and the string views in it point at literals. Values are
// positional: after the items come left, top, width and height in twips (1215 by 330 is 81 by 22
// pixels at 15 twips each), font size, tab index, accessible name and tooltip. A button therefore
// passes {} for the name, or its tooltip would land in that field. Tab indexes run from 1 to 14
// without repeats and differ from row order: Text4, the last row, has 1.
std::span<const ControlRow> controlTable() {
    using enum ControlKind;
    // One control a row, as the window was designed, with what its tooltip tells.
    // clang-format off
    static const std::vector<ControlRow> rows = {
        {"Combo1", ComboBox, "1 COM1", {"1 COM1", "2 COM2", "3 COM3", "4 COM4"},
         120, 240, 1215, 330, 8.25, 9, "Port"},
        {"Combo2", ComboBox, "1200",
         {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "115200"},
         120, 600, 1215, 330, 8.25, 8, "Rychlost v baudech",
         "musí být stejná, jakou posílá PICAXE."},
        {"Combo3", ComboBox, "0 no parity", {"0 no", "1 odd", "2 even", "3 mark", "4 space"},
         120, 960, 1215, 330, 8.25, 7, "Parita",
         "0 žádná, 1 lichá, 2 sudá, 3 mark, 4 space."},
        {"Combo4", ComboBox, "8 bits ", {"5 bits", "6 bits", "7 bits", "8 bits "},
         120, 1320, 1215, 330, 8.25, 6, "Datové bity",
         "5 až 8."},
        {"Combo5", ComboBox, "0 stop1", {"0 stop1", "1 stop1.5", "2 stop2"},
         120, 1680, 1215, 330, 8.25, 5, "Stop bity",
         "0 jeden, 1 jeden a půl, 2 dva."},
        {"Combo6", ComboBox, "1 buffer", {"1 buffer", "100 bufer", "10000 buf"},
         120, 2040, 1215, 330, 8.25, 4, "Vyrovnávací paměť",
         "hodnota nic nemění. Přijatá data čekají v systému, dokud je program nepřečte, "
         "a nic se neztratí při žádné z hodnot."},
        {"Label1", StatusLabel, "COM VYPNUT", {}, 120, 2520, 1215, 255, 9, 11},
        {"Command1", PushButton, "Start načítání", {}, 1560, 240, 1215, 495, 8.25, 3, {},
         "Otevře port podle nastavení vlevo a začne číst. Jak to dopadlo, ukazuje stav pod "
         "nastavením a jeho bublina."},
        {"Command4", PushButton, "Stop načítání", {}, 1560, 1080, 1215, 495, 8.25, 13, {},
         "Zavře port. Přijatý text zůstane v poli."},
        {"Command2", PushButton, "Smazat zápis", {}, 1560, 1920, 1215, 495, 8.25, 2, {},
         "Smaže přijatý text v poli. Soubor DATA.TXT se nemění."},
        {"Command5", PushButton, "Uložit hodnotu", {}, 1560, 2640, 1215, 495, 8.25, 14},
        {"Command3", PushButton, "Ukončit program", {}, 1560, 3480, 1215, 615, 8.25, 12, {},
         "Zavře port a ukončí program."},
        {"Label5", Label, "Načtená hodnota", {}, 3360, 120, 1575, 255, 9.75, 10},
        {"Text4", TextBox, "", {}, 3000, 360, 2655, 3780, 24, 1},
    };
    // clang-format on
    return rows;
}

}  // namespace form
