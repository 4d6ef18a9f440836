// SPDX-License-Identifier: GPL-3.0-or-later
// A setting text's leading number worked out again, digit by digit in exact decimal rather than
// through floating point: the start fuzzer's second opinion on what the program reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ExactFloor {
    // The greatest whole number not above the text's number; empty when it has more than 16
    // digits, beyond every width a setting is passed on in.
    std::optional<std::int64_t> value;
    // Whether the number lies so close below value + 1 that a double holding it may round up to
    // value + 1: the program reads into a double, as a 17-digit text such as
    // "0.99999999999999999" makes plain, so there either floor is right.
    bool nearNextWhole = false;
};

inline ExactFloor exactFloor(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    const auto digitAt = [&s](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };

    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::string digits;      // all of them, the point left out
    std::int64_t scale = 0;  // the number is digits * 10^scale
    for (; digitAt(i); ++i) digits += s[i];
    if (i < s.size() && s[i] == '.')
        for (++i; digitAt(i); ++i, --scale) digits += s[i];
    if (digits.empty()) return {0, false};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        const bool exponentNegative = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        std::int64_t exponent = 0;  // held below 10^9: far beyond any digit count here
        for (; digitAt(j); ++j)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[j] - '0');
        scale += exponentNegative ? -exponent : exponent;
    }

    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {0, false};
    digits.erase(0, first);
    const std::int64_t wholeDigits = static_cast<std::int64_t>(digits.size()) + scale;
    if (wholeDigits > 16) return {std::nullopt, false};

    std::int64_t whole = 0;
    for (std::int64_t k = 0; k < wholeDigits; ++k)
        whole = whole * 10 + (k < static_cast<std::int64_t>(digits.size())
                                  ? digits[static_cast<std::size_t>(k)] - '0'
                                  : 0);
    // The fraction's digits, after as many zeros as wholeDigits is below 0.
    const std::string fractionDigits =
        wholeDigits >= 0
            ? digits.substr(std::min(digits.size(), static_cast<std::size_t>(wholeDigits)))
            : digits;
    const std::int64_t fractionZeros = wholeDigits >= 0 ? 0 : -wholeDigits;
    const bool hasFraction = fractionDigits.find_first_not_of('0') != std::string::npos;

    long double fraction = 0;  // only to judge closeness to a whole number, so 30 digits do
    if (fractionZeros < 30) {
        long double unit = 1;
        for (std::int64_t k = 0; k < fractionZeros; ++k) unit /= 10;
        for (std::size_t k = 0; k < fractionDigits.size() && k < 30; ++k) {
            unit /= 10;
            fraction += unit * (fractionDigits[k] - '0');
        }
    }
    const std::int64_t floor = negative ? -whole - (hasFraction ? 1 : 0) : whole;
    if (!hasFraction) return {floor, false};
    // A double is within half a unit in its last place of the number: 2^-53 of it, or nothing
    // at all below the smallest double (about 4.9e-324), which makes a tiny negative number 0.
    if (!negative) return {floor, 1 - fraction <= static_cast<long double>(whole + 1) * 0x1p-52L};
    if (whole == 0) return {floor, fractionZeros >= 323};
    return {floor, fraction <= static_cast<long double>(whole) * 0x1p-52L};
}
