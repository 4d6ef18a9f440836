// SPDX-License-Identifier: GPL-3.0-or-later
#include "c_locale_number.h"

#include <cstdlib>
#include <locale.h>

namespace reading {

// Parses with its own "C" locale object, created on the first call and reused by later ones,
// leaving the program's locale unchanged.
double numberInCLocale(const char* text) {
    static const _locale_t c = _create_locale(LC_ALL, "C");
    return _strtod_l(text, nullptr, c);
}

}  // namespace reading
