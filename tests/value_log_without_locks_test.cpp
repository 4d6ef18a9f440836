// SPDX-License-Identifier: GPL-3.0-or-later
// DATA.TXT on a file system without locks (some network file systems): the program's flock is
// routed through the one below, which this test exports and which says so, as such a system does.
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/file.h>

#include "temp_dir.h"
#include "test_bytes.h"
#include "value_log.h"

namespace {
int lockError = ENOLCK;
}

extern "C" int flock(int, int) {
    errno = lockError;
    return -1;
}

namespace {

TEST(ValueLogWithoutLocks, AppendsWithoutALockWhereTheFileSystemHasNone) {
    for (int error : {ENOLCK, EOPNOTSUPP}) {
        TempDir dir;
        lockError = error;
        EXPECT_EQ(reading::appendWhole("DATA.TXT", writing("record")).failure, std::nullopt)
            << error;
        EXPECT_EQ(fileBytes(dir.path() / "DATA.TXT"), "record");
    }
}

TEST(ValueLogWithoutLocks, AFileLockedByAnotherProgramIsStillRefused) {
    TempDir dir;
    lockError = EWOULDBLOCK;
    EXPECT_EQ(reading::appendWhole("DATA.TXT", writing("record")).failure,
              reading::fileFailureReason(EWOULDBLOCK));
}

}  // namespace
