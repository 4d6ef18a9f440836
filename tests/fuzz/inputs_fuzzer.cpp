// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as received, made text as the receive poll makes it (CR as CR LF, LF dropped)
// and appended to a hold in pieces, with clears and repeats among them, so that long runs reach
// the pyramid's upper levels: every query of the inputs' model agrees with brute force.
//   0xFD: the piece ends here    0xFE n: the text so far (up to 4 KiB of its end) n + 1 times
//   0xFF: a clear
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "inputs_oracle.h"
#include "received_hold.h"

namespace {

hold::ReceivedHold& theHold() {
    static hold::ReceivedHold held("");
    return held;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hold::ReceivedHold& hold = theHold();
    hold.clear();
    std::string piece;
    std::string recent;  // what the repeats repeat
    std::uint64_t seed = 29;
    const auto flush = [&] {
        hold.append(piece);
        recent =
            (recent + piece)
                .substr(recent.size() + piece.size() > 4096 ? recent.size() + piece.size() - 4096
                                                            : 0);
        piece.clear();
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        seed = seed * 31 + byte;
        if (byte == 0xFD) {
            flush();
        } else if (byte == 0xFE && i + 1 < size) {
            flush();
            for (int times = data[++i] + 1; times > 0; --times) hold.append(recent);
        } else if (byte == 0xFF) {
            flush();
            hold.clear();
            recent.clear();
        } else if (byte == '\r') {
            piece += "\r\n";
        } else if (byte != '\n') {
            piece += static_cast<char>(byte);
        }
    }
    flush();
    std::mt19937_64 random(seed);
    const std::string differences =
        oracle::check(hold.inputs(), oracle::samplesOf(hold.lines()), random, 20);
    if (!differences.empty()) {
        std::fputs(differences.c_str(), stderr);
        std::abort();
    }
    return 0;
}
