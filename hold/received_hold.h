// SPDX-License-Identifier: GPL-3.0-or-later
// Everything held since the program started or the last clear: the received text with its index,
// and the eight inputs' model over it. It belongs to the program, beside the windows; each view
// is handed it by const reference and told by the window what was appended or cleared, so that
// two views show one hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "inputs_model.h"
#include "received_lines.h"
#include "reception_times.h"

namespace hold {

class ReceivedHold {
public:
    explicit ReceivedHold(const std::string& cacheFolder = reading::defaultCacheFolder());

    const reading::ReceivedLines& lines() const { return lines_; }
    const inputs::InputsModel& inputs() const { return inputs_; }

    // `bytes` with CR LF line breaks, as the receive poll hands them over: how many it holds
    // (fewer when the store is full, and full() says why). The model takes what the text took,
    // and the text takes nothing when the model could not grow.
    std::size_t append(std::string_view bytes);
    // The end of a tick's drain, and the reception's events, for the samples' times.
    void tickEnded(const reading::TickStamp& stamp, std::size_t bytesRead) {
        inputs_.tickEnded(stamp, bytesRead);
    }
    void receptionChanged(const reading::ReceptionEvent& event) { inputs_.receptionChanged(event); }
    void clear();

    const reading::TextStore::Full& full() const { return lines_.store().full(); }
    // Once after the store began to hold the text in memory.
    std::optional<reading::TextStore::Spill> takeSpill() { return lines_.store().takeSpill(); }

private:
    reading::ReceivedLines lines_;
    inputs::InputsModel inputs_;
};

}  // namespace hold
