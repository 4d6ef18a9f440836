// SPDX-License-Identifier: GPL-3.0-or-later
#include "received_hold.h"

namespace hold {

ReceivedHold::ReceivedHold(const std::string& cacheFolder)
    : lines_(cacheFolder), inputs_(lines_, cacheFolder) {}

std::size_t ReceivedHold::append(std::string_view bytes) {
    // As the line index does: refused before the bytes go in, so that no byte is held that the
    // model does not count, and the store says why.
    if (!inputs_.makeRoomFor(bytes.size())) {
        lines_.store().refuseForWantOfMemory();
        return 0;
    }
    const std::size_t held = lines_.append(bytes);
    inputs_.appended(bytes.substr(0, held));
    return held;
}

void ReceivedHold::clear() {
    lines_.clear();
    inputs_.clear();
}

}  // namespace hold
