// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_samples.h"

namespace inputs_view {

namespace {

// Runs the inputs model's own value search behind the window's PatternSearch interface.
// ModelSamples::search() makes one, with the bool direction turned into the model's enum, and the
// caller then repeats step() until the state is no longer Running.
class ModelSearch final : public PatternSearch {
public:
    ModelSearch(const inputs::InputsModel& model, inputs::Pattern pattern, SampleIndex from,
                bool forward)
        : search_(model, pattern, from,
                  forward ? inputs::Direction::Forward : inputs::Direction::Backward) {}

    Progress step(std::size_t samples) override {
        const inputs::ValueSearch::Progress done = search_.step(samples);
        using State = inputs::ValueSearch::Progress::State;
        // The two State enums are separate types, so the state is mapped by name; anything but
        // Running or Found becomes NotFound.
        return {done.state == State::Running ? Progress::State::Running
                : done.state == State::Found ? Progress::State::Found
                                             : Progress::State::NotFound,
                done.found, done.done};
    }

private:
    inputs::ValueSearch search_;
};

}  // namespace

std::unique_ptr<PatternSearch> ModelSamples::search(inputs::Pattern pattern, SampleIndex from,
                                                    bool forward) const {
    return std::make_unique<ModelSearch>(model_, pattern, from, forward);
}

}  // namespace inputs_view
