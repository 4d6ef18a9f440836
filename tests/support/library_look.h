// SPDX-License-Identifier: GPL-3.0-or-later
// How often librs232.so looks for a device that has gone. A wait for something that must not
// happen at a look lasts three of these: at least two looks, whenever the first comes.
#pragma once

#include <chrono>

inline constexpr std::chrono::milliseconds kLibraryLookInterval{250};
