#pragma once
// The library-wide task list with its one mutex, the task counter and the state of the worker
// thread. The mutex is held only for list and flag changes, never while an action runs, so an
// action may queue new requests from inside its callbacks.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

#include "Http/Task.h"

namespace Http {
namespace detail {

class TaskQueue {
public:
    static TaskQueue& Instance();

    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    ~TaskQueue();

    std::uint64_t TakeId();
    // Appends the task and starts the worker with the first task of the process.
    void Append(Task&& task);
    // Waits until a task is pending (true) or a stop was requested (false); the wait ends at
    // least every idlePoll, as a request may have come in meanwhile.
    bool WaitForPending(std::chrono::milliseconds idlePoll);
    // The first pending task in list order, marked as started; null when none is pending.
    Task* StartFirstPending();
    void Remove(std::uint64_t id);

    bool StopRequested() const { return stopRequested_.load(); }
    bool StopWorker(std::chrono::milliseconds timeout);
    void WorkerEnded();

private:
    void StartWorker();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable workerEnded_;
    std::list<Task> tasks_;
    std::uint64_t nextTaskId_ = 0;
    bool workerNotStarted_ = true;
    bool workerRunning_ = false;
    std::thread::id workerThread_;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace detail
}  // namespace Http
