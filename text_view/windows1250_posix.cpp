// SPDX-License-Identifier: GPL-3.0-or-later
// Through Qt's converter, which has the code page from ICU.
#include "windows1250.h"

#include <QStringDecoder>

namespace text_view {

std::optional<QChar> windows1250Character(unsigned char byte) {
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    const char single = static_cast<char>(byte);
    const QString decoded = decoder(QByteArrayView(&single, 1));
    if (decoded.size() != 1 || decoder.hasError()) return std::nullopt;
    return decoded[0];
}

}  // namespace text_view
