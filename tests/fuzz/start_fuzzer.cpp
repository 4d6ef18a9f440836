// SPDX-License-Identifier: GPL-3.0-or-later
// Six arbitrary setting texts (separated by NUL bytes) through the start button's logic, judged
// against each text's number worked out in exact decimal (exact_floor.h): OPENCOM gets every
// number unchanged and the port's AND 7, or, when a number does not fit its width or the port
// is 0, nothing is called at all.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "connection_start.h"
#include "exact_floor.h"
#include "fakes.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The floors a text may give: its exact floor, and the whole number above it where reading
// into a double may round up to it.
std::vector<std::int64_t> possibleFloors(std::string_view text) {
    const ExactFloor exact = exactFloor(text);
    if (!exact.value) return {};
    if (exact.nearNextWhole) return {*exact.value, *exact.value + 1};
    return {*exact.value};
}

template <typename Int>
bool fits(std::int64_t value) {
    return value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fakes::RecordingWindow window;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::string& text : window.texts) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        text = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    fakes::RecordingLine line;
    line.openResult = input.empty() ? 1 : static_cast<std::int16_t>(input[0] - 'A');
    reading::ReaderState state{3};
    reading::startConnection(state, line, window);

    // For each box, the floors its text may give; an empty list when the number is beyond all.
    std::vector<std::int64_t> floors[6];
    for (std::size_t i = 0; i < 6; ++i) floors[i] = possibleFloors(window.texts[i]);
    const auto widthOf = [](std::size_t box) {
        return box < 2 ? fits<std::int32_t> : fits<std::int16_t>;
    };
    // Whether the start may fail without a call: a number that may not fit, or a port of 0.
    bool mayFail = false;
    for (std::size_t i = 0; i < 6; ++i)
        mayFail = mayFail || floors[i].empty() || !std::ranges::all_of(floors[i], widthOf(i));
    for (const std::int64_t port : floors[0])
        mayFail =
            mayFail || (fits<std::int32_t>(port) && (static_cast<std::int32_t>(port) & 7) == 0);

    if (line.opens.empty()) {
        require(mayFail);
        require(window.status == reading::kStatusError && state.portNumber == 0);
        return 0;
    }
    require(line.opens.size() == 1);
    const fakes::OpenCall& call = line.opens[0];
    const auto isOneOf = [&floors](std::size_t box, std::int64_t passed) {
        return std::ranges::find(floors[box], passed) != floors[box].end();
    };
    require(call.port != 0 && std::ranges::any_of(floors[0], [&call](std::int64_t port) {
                return fits<std::int32_t>(port) &&
                       (static_cast<std::int32_t>(port) & 7) == call.port;
            }));
    require(isOneOf(1, call.baud) && isOneOf(2, call.parity) && isOneOf(3, call.dataBits) &&
            isOneOf(4, call.stopBits) && isOneOf(5, call.bufferSize) && call.timeoutMs == 100);
    const bool opened = line.openResult != 0;
    require(window.status == (opened ? reading::kStatusOn : reading::kStatusError));
    require(state.portNumber == (opened ? call.port : 0));
    return 0;
}
