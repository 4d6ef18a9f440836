// SPDX-License-Identifier: GPL-3.0-or-later
#include "leading_number.h"

#include <cmath>
#include <string>

#include "c_locale_number.h"

namespace reading {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept.push_back(c);
    return kept;
}

// The longest prefix of `s` that forms a number, rewritten for strtod ("1.5D3" -> "1.5e3");
// empty when `s` does not start with one.
std::string numberPrefix(const std::string& s) {
    std::string number;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool anyDigit = false;
    for (; i < s.size() && isDigit(s[i]); ++i, anyDigit = true) number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i, anyDigit = true) number += s[i];
    }
    if (!anyDigit) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j) exponent += s[j];
            number += exponent;
        }
    }
    return number;
}

}  // namespace

double leadingNumber(std::string_view text) {
    const std::string number = numberPrefix(withoutBlanks(text));
    if (number.empty()) return 0;
    // The program's locale may use a decimal comma; the rule always means a point.
    return std::floor(numberInCLocale(number.c_str()));
}

}  // namespace reading
