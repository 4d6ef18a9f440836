// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_model.h"

namespace inputs {

ValueSearch::ValueSearch(const InputsModel& model, Pattern pattern, SampleIndex from,
                         Direction direction, std::uint8_t invert)
    : model_(model),
      pattern_{pattern.mask, static_cast<std::uint8_t>(pattern.bits ^ (invert & pattern.mask))},
      direction_(direction),
      at_(from),
      begin_(from),
      end_(direction == Direction::Forward ? model.sampleCount() : 0) {}

ValueSearch::Progress ValueSearch::step(std::size_t /*samplesToRead*/) {
    progress_.state = Progress::State::NotFound;
    progress_.done = 1;
    return progress_;
}

}  // namespace inputs
