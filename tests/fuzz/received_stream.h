// SPDX-License-Identifier: GPL-3.0-or-later
// The received_text fuzzer's input: a few bytes of header, then the stream with escapes that
// end a tick, press Clear, or repeat what was just sent, so that a short input stands for
// megabytes and millions of lines.
//
// The stream is cut off at 16 KiB, which keeps runs fast, unless the input is longer than the
// 4 KiB that fuzz.sh lets libFuzzer make: then at 17 MiB, past the steps of 16 MiB in which the
// store maps memory and lets go of its file's pages. So only the large seeds, run once each,
// take seconds.
//
//   byte 0       bits 0-1: where the store keeps the text (StorePlace); bits 2-7: n, a tick
//                hands out at most 1 + n^3 bytes
//   bytes 1-2    the file size limit for LimitedFile: 8 KiB plus the low 14 bits of these two,
//                which a small stream can pass; never below 8 KiB, so that libFuzzer can still
//                write a crashing input (at most 4 KiB) while the limit holds
//   then         any byte but 0xFF is sent as it is; 0xFF starts an escape:
//                0xFF 0x00           send 0xFF
//                0xFF 0x01           end the tick
//                0xFF 0x02           end the tick, then press Clear
//                0xFF 0x03 n c1 c2   send the last n + 1 bytes sent again, 32 * (c1 c2 + 1) times
//                0xFF and any other  nothing
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class StorePlace {
    CacheFile,    // a file in a cache folder on tmpfs
    LimitedFile,  // the same, but the file can't grow beyond the limit
    Unmakeable,   // a cache folder that can't be made: memory from the start
    None          // no cache folder known: memory from the start
};

struct StreamEvent {
    enum Kind { TickEnd, Clear } kind;
    std::size_t at;  // after this many bytes of the stream
};

struct ReceivedStream {
    StorePlace place = StorePlace::CacheFile;
    std::size_t tickBytes = 1;
    std::size_t fileSizeLimit = 0;
    std::string sent;                 // every byte in order, Clear or not
    std::vector<StreamEvent> events;  // in order; the last one ends the stream
};

// The stream that `input` describes.
inline ReceivedStream receivedStream(std::string_view input) {
    const auto next = [&input]() -> std::uint8_t {
        if (input.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(input[0]);
        input.remove_prefix(1);
        return byte;
    };
    ReceivedStream stream;
    const std::size_t maxBytes = input.size() > 4096 ? 17 << 20 : 16 << 10;
    const std::uint8_t choice = next();
    stream.place = static_cast<StorePlace>(choice & 3);
    const std::size_t n = choice >> 2;
    stream.tickBytes = 1 + n * n * n;
    const std::size_t limit = (std::size_t{next()} << 8 | next()) & 0x3FFF;
    stream.fileSizeLimit = (8 << 10) + limit;

    std::string& sent = stream.sent;
    while (!input.empty() && sent.size() < maxBytes) {
        const std::uint8_t byte = next();
        if (byte != 0xFF) {
            sent += static_cast<char>(byte);
            continue;
        }
        switch (next()) {
            case 0x00: sent += '\xFF'; break;
            case 0x01: stream.events.push_back({StreamEvent::TickEnd, sent.size()}); break;
            case 0x02: stream.events.push_back({StreamEvent::Clear, sent.size()}); break;
            case 0x03: {
                const std::size_t length = std::min<std::size_t>(next() + 1u, sent.size());
                const std::size_t times = 32 * ((std::size_t{next()} << 8 | next()) + 1);
                const std::string repeated = sent.substr(sent.size() - length);
                if (repeated.empty()) break;
                for (std::size_t i = 0; i < times && sent.size() < maxBytes; ++i) sent += repeated;
                break;
            }
            default: break;
        }
    }
    sent.resize(std::min(sent.size(), maxBytes));
    stream.events.push_back({StreamEvent::TickEnd, sent.size()});
    return stream;
}
