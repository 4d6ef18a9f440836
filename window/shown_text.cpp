/*
 * Turns received bytes into text through a table of 256 characters, built at the first call and
 * only read after that. Since CR is dropped, positions in the result can differ from byte offsets:
 * "a\r\nb" is four bytes but three characters.
 */
#include "shown_text.h"

#include <QStringDecoder>
#include <array>

namespace window {

namespace {

using ShownCharacters = std::array<QChar, 256>;

ShownCharacters buildTable() {
    ShownCharacters table{};
    QStringDecoder windows1250("windows-1250", QStringDecoder::Flag::Stateless);
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        const QString decoded = windows1250(QByteArrayView(&single, 1));
        // Bytes the code page leaves undefined come back as invisible C1 controls.
        const bool defined = decoded.size() == 1 && !windows1250.hasError() &&
                             (decoded[0].unicode() < 0x80 || decoded[0].unicode() > 0x9F);
        // Byte 0x80 decodes to U+20AC and stays, while 0x81 comes back as U+0081 and is replaced.
        table[static_cast<std::size_t>(byte)] = defined ? decoded[0] : QChar::ReplacementCharacter;
    }
    table[0] = QChar(0x2400);  // SYMBOL FOR NULL
    return table;
}

}  // namespace

QString shownText(std::string_view bytes) {
    static const ShownCharacters table = buildTable();
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    // Unsigned, as a negative char can't index the table.
    for (unsigned char byte : bytes)
        if (byte != '\r') shown.append(table[byte]);
    return shown;
}

}  // namespace window
