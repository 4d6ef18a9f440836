// SPDX-License-Identifier: GPL-3.0-or-later
// A broken serial library that lacks CLOSECOM.
#include <cstdint>

// Both routines answer as if the port opened and had data, so a caller that used them without the
// third would see its own port number and 42, not a refusal.
extern "C" __attribute__((visibility("default"))) std::int16_t OPENCOM(std::int16_t port,
                                                                       std::int32_t, std::int16_t,
                                                                       std::int16_t, std::int16_t,
                                                                       std::int16_t, std::int16_t) {
    return port;
}

extern "C" __attribute__((visibility("default"))) std::int16_t READBYTE(std::int16_t) { return 42; }
