// SPDX-License-Identifier: GPL-3.0-or-later
// An open held up in its driver, as a Bluetooth port's is while Windows pages its device: the
// caller is let go at the budget, and the handle that comes later is closed, not leaked.
#include "open_attempt_windows.h"

#include <gtest/gtest.h>

#include "rs232.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using rs232::OpenResult;

// An anonymous pipe: the write end stands for the port's handle, and the read end tells when
// it was closed (a read then fails with a broken pipe).
struct Pipe {
    HANDLE read = nullptr, write = nullptr;
    Pipe() { CreatePipe(&read, &write, nullptr, 0); }
    ~Pipe() { CloseHandle(read); }
    bool writeEndClosed() const {
        DWORD available = 0;
        return !PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) &&
               GetLastError() == ERROR_BROKEN_PIPE;
    }
};

// An open that the test lets return, as a driver does once it gives up or reaches the device.
struct HeldOpen {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~HeldOpen() { CloseHandle(release); }
    std::function<OpenResult()> giving(HANDLE handle) const {
        return [release = release, handle] {
            WaitForSingleObject(release, INFINITE);
            return OpenResult{handle, RS232_OK};
        };
    }
};

TEST(OpenAttempt, AQuickOpenGivesItsResult) {
    Pipe pipe;
    const OpenResult opened = rs232::openWithin(
        [&] {
            return OpenResult{pipe.write, RS232_OK};
        },
        4s);
    EXPECT_EQ(opened.handle, pipe.write);
    EXPECT_EQ(opened.failure, RS232_OK);
    EXPECT_FALSE(pipe.writeEndClosed());
    CloseHandle(pipe.write);

    const OpenResult refused = rs232::openWithin(
        [] {
            return OpenResult{INVALID_HANDLE_VALUE, RS232_BUSY};
        },
        4s);
    EXPECT_EQ(refused.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(refused.failure, RS232_BUSY);
}

// The open is let go only after openWithin returned: had it waited for the open, it would
// never return.
TEST(OpenAttempt, AnOpenHeldUpIsGivenUpAndItsLateHandleClosed) {
    Pipe pipe;
    HeldOpen held;
    const OpenResult opened = rs232::openWithin(held.giving(pipe.write), 200ms);
    EXPECT_EQ(opened.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(opened.failure, RS232_NO_ANSWER);
    EXPECT_FALSE(pipe.writeEndClosed());
    SetEvent(held.release);
    EXPECT_TRUE(waitUntil([&] { return pipe.writeEndClosed(); }, 5s));
}

// How a look for a port come back uses it: never waiting, taking the result at a later look.
TEST(OpenAttempt, ALookThatMustNotWaitTakesTheResultLater) {
    Pipe pipe;
    HeldOpen held;
    const auto attempt = rs232::OpenAttempt::start(held.giving(pipe.write));
    ASSERT_NE(attempt, nullptr);
    EXPECT_FALSE(attempt->wait(0ms));
    SetEvent(held.release);
    std::optional<OpenResult> opened;
    ASSERT_TRUE(waitUntil([&] { return (opened = attempt->wait(0ms)).has_value(); }, 5s));
    EXPECT_EQ(opened->handle, pipe.write);
    EXPECT_FALSE(pipe.writeEndClosed());
    CloseHandle(pipe.write);
}

// A port closed while its look's open is under way: what it brings is closed.
TEST(OpenAttempt, AnAbandonedAttemptClosesWhatItBrings) {
    Pipe pipe;
    HeldOpen held;
    const auto attempt = rs232::OpenAttempt::start(held.giving(pipe.write));
    ASSERT_NE(attempt, nullptr);
    attempt->abandon();
    SetEvent(held.release);
    EXPECT_TRUE(waitUntil([&] { return pipe.writeEndClosed(); }, 5s));
    EXPECT_FALSE(attempt->wait(0ms));
}

}  // namespace
