// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

#include "program_start.h"
#include "store_space.h"

namespace app {

// glibc gives each thread that allocates an arena of its own, 64 MiB of addresses each: under
// `ulimit -v` the window's few threads took more than the text. They allocate little, and
// seldom at once.
void keepMallocToOneArena() { mallopt(M_ARENA_MAX, 1); }

std::optional<int> refuseShortAddressSpace() {
    // What the window takes before its store is made (90-100 MiB on an X server), the
    // headroom that the stores leave it, and the smallest store with the share kept beside it.
    constexpr rlim_t kNeeded =
        (rlim_t{104} << 20) + reading::store_space::kWindowHeadroom + (rlim_t{20} << 20);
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
