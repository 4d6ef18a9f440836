// SPDX-License-Identifier: GPL-3.0-or-later
// Two files' worth of bytes compared without gtest's diff, which for megabytes takes all the
// memory there is.
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

inline testing::AssertionResult sameBytes(std::string_view found, std::string_view expected) {
    if (found == expected) return testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(found.begin(), found.begin() + std::min(found.size(), expected.size()),
                      expected.begin())
            .first -
        found.begin());
    const auto near = [at](std::string_view bytes) {
        return testing::PrintToString(std::string(bytes.substr(at, 40)));
    };
    return testing::AssertionFailure() << found.size() << " bytes where " << expected.size()
                                       << " were expected, the first difference at " << at << ": "
                                       << near(found) << " for " << near(expected);
}
