// SPDX-License-Identifier: GPL-3.0-or-later
#include "open_attempt_windows.h"

#include "rs232.h"

namespace rs232 {

// Runs a blocking open on its own thread while the caller waits no longer than its budget. start()
// launches run(), which calls open_ and hands what it returns to finish(); wait() and abandon()
// meet that result under mutex_. Whichever of finish() and abandon() takes the mutex second closes
// an unclaimed handle. Once wait() has returned a result, its handle is the caller's: result_
// still holds a copy, so a later abandon() would close it.
std::shared_ptr<OpenAttempt> OpenAttempt::start(std::function<OpenResult()> open) {
    auto attempt = std::make_shared<OpenAttempt>();
    attempt->open_ = std::move(open);
    // The thread keeps the attempt, and the library, until its open returns: RS232.dll may be
    // unloaded while a driver still holds the open up.
    HMODULE library = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&OpenAttempt::run), &library);
    // CreateThread passes one raw pointer, so a heap copy of the shared_ptr carries the thread's
    // reference.
    auto* kept = new std::shared_ptr<OpenAttempt>(attempt);
    const HANDLE thread = CreateThread(nullptr, 0, &OpenAttempt::run, kept, 0, nullptr);
    if (thread == nullptr) {
        delete kept;
        if (library != nullptr) FreeLibrary(library);
        return nullptr;
    }
    CloseHandle(thread);
    return attempt;
}

DWORD WINAPI OpenAttempt::run(void* kept) {
    {
        // The inner block drops this reference before FreeLibraryAndExitThread, which never
        // returns and so runs no destructors.
        const std::unique_ptr<std::shared_ptr<OpenAttempt>> attempt(
            static_cast<std::shared_ptr<OpenAttempt>*>(kept));
        (*attempt)->finish((*attempt)->open_());
    }
    HMODULE library = nullptr;
    if (GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&OpenAttempt::run), &library))
        FreeLibraryAndExitThread(library, 0);  // the reference that start() took
    return 0;
}

void OpenAttempt::finish(OpenResult result) {
    const std::lock_guard lock(mutex_);
    if (abandoned_) {
        if (result.handle != INVALID_HANDLE_VALUE) CloseHandle(result.handle);
        return;
    }
    result_ = result;
    done_.notify_all();
}

std::optional<OpenResult> OpenAttempt::wait(std::chrono::milliseconds budget) {
    std::unique_lock lock(mutex_);
    // The predicate covers a result that came before the wait began, and spurious wakeups.
    done_.wait_for(lock, budget, [this] { return result_.has_value(); });
    return result_;
}

void OpenAttempt::abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    if (result_ && result_->handle != INVALID_HANDLE_VALUE) CloseHandle(result_->handle);
    result_.reset();
}

OpenResult openWithin(std::function<OpenResult()> open, std::chrono::milliseconds budget) {
    const std::shared_ptr<OpenAttempt> attempt = OpenAttempt::start(std::move(open));
    if (attempt == nullptr) return {INVALID_HANDLE_VALUE, RS232_SYSTEM_ERROR};
    if (const auto result = attempt->wait(budget)) return *result;
    // A result arriving between the timeout and this call is closed here.
    attempt->abandon();
    return {INVALID_HANDLE_VALUE, RS232_NO_ANSWER};
}

}  // namespace rs232
