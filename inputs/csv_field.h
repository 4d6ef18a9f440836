// SPDX-License-Identifier: GPL-3.0-or-later
// A text as one CSV field that a spreadsheet takes as text: in quotes, its quotes doubled, and
// a ' before a leading character that would make it a formula (=, +, -, @, and the tab and CR
// that some spreadsheets skip before one).
#pragma once

#include <string>
#include <string_view>

namespace inputs {

void appendCsvText(std::string& csv, std::string_view utf8);

}  // namespace inputs
