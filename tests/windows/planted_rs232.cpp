// SPDX-License-Identifier: GPL-3.0-or-later
// A library called RS232.dll that is not the program's, as one planted next to a document
// would be: its OPENCOM answers 77 for every port, which the real library never does.
#include <cstdint>

extern "C" __declspec(dllexport) int16_t
    OPENCOM(int16_t, int32_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    return 77;
}
extern "C" __declspec(dllexport) int16_t READBYTE(int16_t) { return -1; }
extern "C" __declspec(dllexport) void CLOSECOM(int16_t) {}
