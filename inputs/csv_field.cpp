// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_field.h"

namespace inputs {

namespace {

// Appends a text to the line being built as one quoted field: =a"b becomes "'=a""b", and an empty
// text becomes two quotes with nothing between them.
bool startsAFormula(char first) {
    switch (first) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r': return true;
        default: return false;
    }
}

}  // namespace

void appendCsvText(std::string& csv, std::string_view utf8) {
    csv += '"';
    if (!utf8.empty() && startsAFormula(utf8.front())) csv += '\'';
    for (const char c : utf8) {
        if (c == '"') csv += '"';
        csv += c;
    }
    csv += '"';
}

}  // namespace inputs
