// SPDX-License-Identifier: GPL-3.0-or-later
// What an input is called until the user renames it ("Přejmenovat vstup…"), for this run.
#pragma once

#include <QString>
#include <array>

namespace inputs_view {

inline QString defaultInputName(int input) { return QStringLiteral("Vstup %1").arg(input); }

inline std::array<QString, 8> defaultInputNames() {
    std::array<QString, 8> names;
    for (int input = 0; input < 8; ++input) names[input] = defaultInputName(input);
    return names;
}

}  // namespace inputs_view
