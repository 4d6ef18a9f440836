// The line's rate, standard or not. Kept apart from line_settings because it needs the
// kernel's termios2, whose header cannot be included together with <termios.h>.
#pragma once

#include <cstdint>

namespace rs232 {

// Sets input and output speed of the open terminal `fd` to `baud` bits per second and reads
// it back. False when baud is not positive, the driver refuses it, or the driver's rate is
// more than 2 % away from it (beyond what a UART receiver tolerates).
bool setLineSpeed(int fd, std::int32_t baud);

}  // namespace rs232
