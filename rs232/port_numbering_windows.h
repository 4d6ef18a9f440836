// SPDX-License-Identifier: GPL-3.0-or-later
// Which Windows COM port each of the seven port numbers stands for. The program's numbers run
// from 1 to 7 only, while Windows may give an adapter any COM number: so number n is Windows'
// own COMn when that is present, and the ports above COM7 take the numbers left free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rs232 {

// 12 for "COM12" (in any case), 0 for a name that is not of that form.
unsigned comNumberOf(const std::string& name);

// The Windows COM number that port `number` stands for among the `present` ones (any order),
// 0 when none:
// 1. number n (1 to 7) is COMn when COMn is present;
// 2. the present ports above COM7, lowest first, take the numbers that rule 1 left free,
//    lowest first;
// 3. number 1, when still free, is the lowest present port: a single adapter is always 1.
unsigned comNumberFor(std::int16_t number, std::vector<unsigned> present);

}  // namespace rs232
