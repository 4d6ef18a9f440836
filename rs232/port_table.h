// The seven ports and what each has received but not yet handed out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rs232 {

struct Port {
    int fd = -1;  // -1 while closed
    // Bytes read from the device in one chunk; [next, end) are still to be handed out.
    std::array<unsigned char, 4096> chunk{};
    std::size_t next = 0;
    std::size_t end = 0;
};

// The port numbered `number`, or nullptr when it is not 1 to 7.
Port* portNumbered(std::int16_t number);

}  // namespace rs232
