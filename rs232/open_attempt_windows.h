// SPDX-License-Identifier: GPL-3.0-or-later
// An open of a COM port on a thread of its own. A driver may hold CreateFile up for as long as
// it likes: Windows' Bluetooth serial driver does while it pages a device that is off or out
// of range, some 10 to 20 seconds. The caller waits only as long as it may, and an attempt it
// gave up closes the handle it brings when it comes.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace rs232 {

struct OpenResult {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::int16_t failure = 0;  // an RS232_* reason when there is no handle
};

class OpenAttempt {
public:
    // Runs `open` on a new thread; nullptr when no thread could be made.
    static std::shared_ptr<OpenAttempt> start(std::function<OpenResult()> open);

    // The result once `open` returned, waiting for it up to `budget`; nothing while it has not.
    std::optional<OpenResult> wait(std::chrono::milliseconds budget);
    // No one takes the result: a handle that comes is closed at once.
    void abandon();

private:
    static DWORD WINAPI run(void* attempt);
    void finish(OpenResult result);

    std::function<OpenResult()> open_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<OpenResult> result_;
    bool abandoned_ = false;
};

// Opens through an attempt, waiting up to `budget`: the attempt's result, or RS232_NO_ANSWER
// (the attempt abandoned) when it has none by then.
OpenResult openWithin(std::function<OpenResult()> open, std::chrono::milliseconds budget);

}  // namespace rs232
