#include "PageTimer.h"

#include <windows.h>

#include <system_error>

PageTimer::~PageTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PageTimer::Arm(std::chrono::milliseconds budget, std::function<void()> action) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + budget;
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
        } else if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                   std::chrono::steady_clock::now() >= deadline_) {
            // Run under the lock, so that Disarm waits for it.
            armed_ = false;
            std::function<void()> action = std::move(action_);
            action_ = nullptr;
            if (action) action();
        }
    }
}
