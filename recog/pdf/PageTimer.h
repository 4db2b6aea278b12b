#pragma once
// Stops pages that take too long: runs an action once a page's time is up, on a thread of its
// own that lives as long as the timer and is joined by its destructor.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class PageTimer {
public:
    PageTimer() = default;
    ~PageTimer();
    PageTimer(const PageTimer&) = delete;
    PageTimer& operator=(const PageTimer&) = delete;

    // Starts counting anew; action runs on the timer's thread once budget has passed, unless
    // Disarm comes first. False when the thread could not be started: the action never runs.
    bool Arm(std::chrono::milliseconds budget, std::function<void()> action);
    // Stops counting. Once it returns, the action is not running and will not run.
    void Disarm();

private:
    void Wait();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    bool armed_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::function<void()> action_;
};
