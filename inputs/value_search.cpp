// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_model.h"
#include "inputs_parts.h"
#include "pyramid_search.h"

namespace inputs {

// Looks for a sample matching a bit pattern, in slices: each step() goes on from at_, where the
// one before stopped. The constructor flips the masked bits that `invert` flips, so samples are
// compared as stored. Forward starts one past `from` and ends at the sample count taken at
// construction; backward runs down to 0.
ValueSearch::ValueSearch(const InputsModel& model, Pattern pattern, SampleIndex from,
                         Direction direction, std::uint8_t invert)
    : model_(model),
      pattern_{pattern.mask, static_cast<std::uint8_t>(pattern.bits ^ (invert & pattern.mask))},
      direction_(direction),
      at_(direction == Direction::Forward ? from + 1 : std::min(from, model.sampleCount())),
      begin_(at_),
      end_(direction == Direction::Forward ? model.sampleCount() : 0) {}

ValueSearch::Progress ValueSearch::step(std::size_t samplesToRead) {
    // Once found or not found, later calls repeat that answer.
    if (progress_.state != Progress::State::Running) return progress_;
    const InputsModel::Parts& p = *model_.parts_;
    TextReader reader = p.reader();
    const Pattern pattern = pattern_;
    const auto mayHold = [pattern](const Node& node) { return node.mayMatch(pattern); };
    const auto matches = [pattern](Sample s) { return s.isValue && pattern.matches(s.value); };
    std::size_t budget = std::max<std::size_t>(samplesToRead, 1);
    const bool forward = direction_ == Direction::Forward;
    const SearchResult result =
        forward ? findForward(p.pyramid, reader, at_, end_, mayHold, matches, &budget)
                : findBackward(p.pyramid, reader, end_, at_, mayHold, matches, &budget);
    at_ = result.stoppedAt;
    // An empty range counts as wholly done. Forward from 9 among 20 samples, begin_ is 10; stopped
    // at 15, the share is 5 / 10.
    const SampleIndex whole = forward ? (end_ > begin_ ? end_ - begin_ : 0) : begin_ - end_;
    const SampleIndex done = forward ? std::min(at_, end_) - std::min(begin_, end_) : begin_ - at_;
    progress_.done = whole == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(whole);
    if (result.found) {
        progress_.state = Progress::State::Found;
        progress_.found = *result.found;
    } else if (!result.outOfBudget) {
        // Nothing found with the budget not run out: the range is used up.
        progress_.state = Progress::State::NotFound;
        progress_.done = 1;
    }
    return progress_;
}

}  // namespace inputs
