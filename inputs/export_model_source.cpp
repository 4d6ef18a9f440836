// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_model_source.h"

namespace inputs {

// Reads samples and times into two buffers kept between calls, then joins them entry by entry. The
// size of `out` sets how many are read. nextDifferent hands its search to the same reader.
void ModelExportSource::read(SampleIndex from, std::span<ExportedSample> out) const {
    samples_.resize(out.size());
    times_.resize(out.size());
    reader_.read(from, samples_, times_);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {samples_[i].isValue, times_[i].uncertain, samples_[i].value,
                  times_[i].sinceFirstNs, times_[i].wallClockNs};
}

SampleIndex ModelExportSource::nextDifferent(SampleIndex from, SampleIndex to,
                                             std::uint8_t value) const {
    return reader_.nextDifferent(from, to, value);
}

}  // namespace inputs
