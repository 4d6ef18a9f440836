// SPDX-License-Identifier: GPL-3.0-or-later
// What the inputs' model is made of: the summaries, in their store, and what reads the text.
#pragma once

#include <cstdint>
#include <string>

#include "block_counters.h"
#include "chunked_log.h"
#include "inputs_model.h"
#include "line_scanner.h"
#include "pyramid.h"
#include "text_reader.h"
#include "time_index.h"

namespace inputs {

struct InputsModel::Parts {
    Parts(const reading::ReceivedLines& received, const std::string& folder);
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;

    TextReader reader() const { return TextReader(lines, pyramid); }
    // What [from, to) holds, from the largest nodes that fit and the samples at its ends.
    Node gather(SampleIndex from, SampleIndex to, TextReader& reader) const;
    // The tally of the samples before `k`.
    Tally tallyBefore(SampleIndex k, TextReader& reader) const;

    const reading::ReceivedLines& lines;
    SummaryStore store;
    Pyramid pyramid;
    BlockCounters counters;
    TimeIndex times;
    LineScanner scanner;
    // Where the samples completed since the last tick's end lie in the text it appended.
    struct TickText {
        SampleIndex samples = 0;
        std::size_t firstEnd = 0, lastEnd = 0;  // of the first and the last
        std::size_t bytes = 0;
    } tickText;
    std::uint64_t clears = 0;  // how many times the model was cleared
};

}  // namespace inputs
