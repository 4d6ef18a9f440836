// Six arbitrary setting texts (separated by NUL bytes) through the start button's logic: what
// reaches OPENCOM is each text's leading number exactly, or nothing is called at all.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "connection_start.h"
#include "fakes.h"
#include "leading_number.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool fits(double value, double lowest, double highest) {
    return value >= lowest && value <= highest;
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

    double numbers[6];
    for (int i = 0; i < 6; ++i) {
        numbers[i] = reading::leadingNumber(window.texts[static_cast<std::size_t>(i)]);
        require(!std::isnan(numbers[i]));
        require(std::isinf(numbers[i]) || numbers[i] == std::floor(numbers[i]));
    }
    constexpr double i32min = std::numeric_limits<std::int32_t>::min();
    constexpr double i32max = std::numeric_limits<std::int32_t>::max();
    constexpr double i16min = std::numeric_limits<std::int16_t>::min();
    constexpr double i16max = std::numeric_limits<std::int16_t>::max();
    const bool allFit = fits(numbers[0], i32min, i32max) && fits(numbers[1], i32min, i32max) &&
                        fits(numbers[2], i16min, i16max) && fits(numbers[3], i16min, i16max) &&
                        fits(numbers[4], i16min, i16max) && fits(numbers[5], i16min, i16max);
    const int port = allFit ? (static_cast<std::int32_t>(numbers[0]) & 7) : 0;

    if (line.opens.empty()) {
        require(port == 0);
        require(window.status == reading::kStatusError && state.portNumber == 0);
        return 0;
    }
    require(line.opens.size() == 1 && allFit && port != 0);
    const fakes::OpenCall& call = line.opens[0];
    require(call.port == port && call.baud == numbers[1] && call.parity == numbers[2] &&
            call.dataBits == numbers[3] && call.stopBits == numbers[4] &&
            call.bufferSize == numbers[5] && call.timeoutMs == 100);
    const bool opened = line.openResult != 0;
    require(window.status == (opened ? reading::kStatusOn : reading::kStatusError));
    require(state.portNumber == (opened ? port : 0));
    return 0;
}
