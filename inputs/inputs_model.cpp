// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs_model.h"

namespace inputs {

struct InputsModel::Parts {
    const reading::ReceivedLines& lines;
    std::vector<Event> events;
};

InputsModel::InputsModel(const reading::ReceivedLines& lines, const std::string& /*cacheFolder*/)
    : parts_(std::make_unique<Parts>(Parts{lines, {}})) {}
InputsModel::~InputsModel() = default;

bool InputsModel::roomFor(std::size_t /*bytes*/) const { return true; }
void InputsModel::appended(std::string_view /*bytes*/) {}
void InputsModel::tickEnded(const TickStamp& /*stamp*/, std::size_t /*bytesRead*/) {}
void InputsModel::receptionChanged(const reading::ReceptionEvent& /*event*/) {}
void InputsModel::clear() {}

SampleIndex InputsModel::sampleCount() const { return 0; }
Sample InputsModel::sample(SampleIndex /*k*/) const { return {}; }
std::string InputsModel::sampleText(SampleIndex /*k*/) const { return {}; }
Span InputsModel::span(SampleIndex /*from*/, SampleIndex /*to*/, std::uint8_t /*invert*/) const {
    return {};
}
void InputsModel::spans(std::span<const SampleIndex> /*edges*/, std::span<Span> out,
                        std::uint8_t /*invert*/) const {
    for (Span& s : out) s = {};
}
void InputsModel::columns(SampleIndex /*from*/, double /*samplesPerColumn*/, std::span<Span> out,
                          std::uint8_t /*invert*/) const {
    for (Span& s : out) s = {};
}
Counts InputsModel::counts(SampleIndex /*from*/, SampleIndex /*to*/,
                           std::uint8_t /*invert*/) const {
    return {};
}
std::optional<SampleIndex> InputsModel::findEdge(SampleIndex /*from*/, int /*input*/, Edge /*edge*/,
                                                 Direction /*direction*/,
                                                 std::uint8_t /*invert*/) const {
    return std::nullopt;
}
std::optional<SampleTime> InputsModel::timeOf(SampleIndex /*k*/) const { return std::nullopt; }
SampleIndex InputsModel::firstAtOrAfter(std::int64_t /*sinceFirstNs*/) const { return 0; }
void InputsModel::firstAtOrAfterEach(std::span<const std::int64_t> /*ascendingNs*/,
                                     std::span<SampleIndex> out) const {
    for (SampleIndex& k : out) k = 0;
}
SampleIndex InputsModel::stampedCount() const { return 0; }
std::optional<std::int64_t> InputsModel::sinceFirstNs(std::int64_t /*monotonicNs*/) const {
    return std::nullopt;
}
const std::vector<Event>& InputsModel::events() const { return parts_->events; }
std::optional<std::int64_t> InputsModel::periodEstimateNs() const { return std::nullopt; }
InputsModel::Footprint InputsModel::footprint() const { return {}; }

}  // namespace inputs
