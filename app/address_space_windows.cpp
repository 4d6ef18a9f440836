#include "program_start.h"

namespace window {

// A 64-bit Windows process has its 128 TB of addresses: nothing limits them as ulimit -v does.
std::optional<int> refuseShortAddressSpace() { return std::nullopt; }

}  // namespace window
