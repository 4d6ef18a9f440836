// SPDX-License-Identifier: GPL-3.0-or-later
// The names a VCD file gives the inputs and its start: printable ASCII where the format asks for
// it, a renamed input's full name in a comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace inputs {

// The identifier code of input b's wire in the value changes: A for input 0 to H for input 7
// (from '!' on they would take '$', which begins a keyword).
inline char vcdIdentifier(unsigned input) { return static_cast<char>('A' + input); }

// The wire's reference: "vstup_3", or with the input's name in ASCII ("vstup_3_Cidlo_dveri"),
// Czech letters without their marks and anything else not a letter or digit as '_'.
std::string vcdReference(unsigned input, std::string_view name);

// The wire's $var line, and for a renamed input a $comment with its full name.
std::string vcdWireDeclaration(unsigned input, std::string_view name);

// The $date section: the local date and time of day of time 0.
std::string vcdDate(std::int64_t wallClockNs);

}  // namespace inputs
