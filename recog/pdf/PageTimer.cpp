#include "PageTimer.h"

#include <algorithm>
#include <system_error>

namespace {

// The shortest wait between two readings of the watched thread's time, and the wait after a
// reading that failed.
constexpr std::int64_t kShortestWait100ns = 10 * 10000;     // 10 ms
constexpr std::int64_t kUnreadableWait100ns = 1000 * 10000;  // 1 s

std::int64_t FileTimeValue(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::int64_t ThreadProcessorTime(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1;
    return FileTimeValue(kernel) + FileTimeValue(user);
}

PageTimer::~PageTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PageTimer::WatchCallingThread() {
    const DWORD id = GetCurrentThreadId();
    if (watched_ && watchedId_ == id) return true;
    watched_.reset(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, id));
    watchedId_ = watched_ ? id : 0;
    return watched_.valid();
}

bool PageTimer::Arm(std::chrono::milliseconds budget, std::function<void()> action) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        action_ = nullptr;
        const std::int64_t used = WatchCallingThread() ? ThreadProcessorTime(watched_.get()) : -1;
        if (used < 0) return false;
        budgetEnd_ = used + static_cast<std::int64_t>(budget.count()) * 10000;
        action_ = std::move(action);
        armed_ = true;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] {
                // A thread entry: nothing may leave it.
                try {
                    Wait();
                } catch (...) {
                    OutputDebugStringW(L"page timer ended by an exception\n");
                }
            });
        } catch (const std::system_error&) {
            Disarm();
            return false;
        }
    }
    wake_.notify_all();
    return true;
}

void PageTimer::Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    action_ = nullptr;
}

void PageTimer::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        const std::int64_t used = ThreadProcessorTime(watched_.get());
        if (used >= budgetEnd_) {
            // Run under the lock, so that Disarm waits for it.
            armed_ = false;
            std::function<void()> action = std::move(action_);
            action_ = nullptr;
            if (action) action();
            continue;
        }
        // A thread uses no more processor time than the clock runs: nothing can happen before
        // the rest of its budget has passed on the clock. Its time is read again then.
        const std::int64_t rest = used < 0 ? kUnreadableWait100ns : budgetEnd_ - used;
        wake_.wait_for(lock, std::chrono::microseconds(std::max(rest, kShortestWait100ns) / 10));
    }
}
