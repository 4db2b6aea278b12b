#pragma once
// Stops pages that work too long: runs an action once the thread that armed the timer has spent
// its budget of processor time, on a thread of its own that lives as long as the timer and is
// joined by its destructor. Processor time, not the clock: a busy machine makes pages slow, not
// endless, and such pages are not to be lost.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "UniqueHandle.h"

class PageTimer {
public:
    PageTimer() = default;
    ~PageTimer();
    PageTimer(const PageTimer&) = delete;
    PageTimer& operator=(const PageTimer&) = delete;

    // Starts counting anew the processor time of the calling thread; action runs on the timer's
    // thread once that thread has used budget, unless Disarm comes first. False when the timer's
    // thread could not be started or the calling thread cannot be watched: the action never runs.
    bool Arm(std::chrono::milliseconds budget, std::function<void()> action);
    // Stops counting. Once it returns, the action is not running and will not run.
    void Disarm();

private:
    bool WatchCallingThread();
    void Wait();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    bool armed_ = false;
    UniqueHandle watched_;  // the thread whose time counts
    DWORD watchedId_ = 0;
    std::int64_t budgetEnd_ = 0;  // its processor time, in 100 ns units, at which the action runs
    std::function<void()> action_;
};

// Processor time (user and kernel) that a thread has used, in 100 ns units; -1 when it cannot be
// read.
std::int64_t ThreadProcessorTime(HANDLE thread);
