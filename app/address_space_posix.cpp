// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <sys/resource.h>

#include "program_start.h"

namespace app {

std::optional<int> refuseShortAddressSpace() {
    constexpr rlim_t kNeeded = rlim_t{768} << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kNeeded)
        return std::nullopt;
    std::fprintf(stderr,
                 "cd4021-reader: adresní prostor je omezen na %llu MiB (ulimit -v), program "
                 "potřebuje alespoň %llu MiB: zvyšte omezení, třeba ulimit -v unlimited.\n",
                 static_cast<unsigned long long>(limit.rlim_cur >> 20),
                 static_cast<unsigned long long>(kNeeded >> 20));
    return 1;
}

}  // namespace app
