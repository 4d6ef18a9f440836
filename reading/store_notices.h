// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told of where the received text is held, in Czech.
#pragma once

#include <string>

#include "text_store.h"

namespace reading {

// The cache folder could not take the text: the rest is held in memory.
std::string heldInMemoryNotice(const TextStore::Spill& spill);

// Nothing more can be held: the reading has stopped.
std::string storeFullNotice(const TextStore::Full& full);

}  // namespace reading
