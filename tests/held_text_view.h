// SPDX-License-Identifier: GPL-3.0-or-later
// Text4 with a hold of its own, told of each change in the order Form1 tells it.
#pragma once

#include <string_view>

#include "received_hold.h"
#include "received_text_view.h"

struct HoldOfItsOwn {
    hold::ReceivedHold hold;
};

class HeldTextView : private HoldOfItsOwn, public text_view::ReceivedTextView {
public:
    HeldTextView() : ReceivedTextView(hold.lines()) {}
    void append(std::string_view bytes) {
        const std::size_t from = hold.lines().size();
        hold.append(bytes);
        appended(from);
    }
    void clear() {
        clearing();
        hold.clear();
        cleared();
    }
};
