#include "TaskQueue.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "Worker.h"

namespace Http {
namespace detail {
namespace {

// Made when the library loads and destroyed when it unloads, after the router.
TaskQueue queue;

}  // namespace

TaskQueue& TaskQueue::Instance() { return queue; }

TaskQueue::~TaskQueue() {
    // At process exit a worker that was not stopped has been killed wherever it was; when it
    // died holding the lock the list may be half changed, so it is left as it is.
    if (!mutex_.try_lock()) {
        new std::list<Task>(std::move(tasks_));  // deliberately leaked
        return;
    }
    mutex_.unlock();
}

std::uint64_t TaskQueue::TakeId() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextTaskId_++;
}

void TaskQueue::Append(Task&& task) {
    bool startWorker = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        if (workerNotStarted_) {
            workerNotStarted_ = false;
            workerRunning_ = true;
            startWorker = true;
        }
    }
    if (startWorker) StartWorker();
    wake_.notify_one();
}

void TaskQueue::StartWorker() {
    // Held while the thread starts, so the worker knows its own id before it runs anything.
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        std::thread worker(WorkerMain);
        workerThread_ = worker.get_id();
        worker.detach();
    } catch (const std::system_error&) {
        // The task stays queued; the next request tries again.
        workerNotStarted_ = true;
        workerRunning_ = false;
    }
}

bool TaskQueue::WaitForPending(std::chrono::milliseconds idlePoll) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopRequested_) return false;
        if (std::any_of(tasks_.begin(), tasks_.end(), [](const Task& task) { return task.Unhandled(); }))
            return true;
        wake_.wait_for(lock, idlePoll);
    }
}

Task* TaskQueue::StartFirstPending() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto pending = std::find_if(tasks_.begin(), tasks_.end(), [](const Task& task) { return task.Unhandled(); });
    if (pending == tasks_.end()) return nullptr;
    pending->Unhandled(false);
    return &*pending;
}

void TaskQueue::Remove(std::uint64_t id) {
    std::list<Task> removed;  // destroyed after the lock is released
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        auto next = std::next(it);
        if (it->Id() == id) removed.splice(removed.end(), tasks_, it);
        it = next;
    }
}

bool TaskQueue::StopWorker(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    stopRequested_ = true;
    workerNotStarted_ = false;  // no worker starts after a stop
    if (!workerRunning_) return true;
    wake_.notify_all();
    // A callback cannot wait for the end of the thread it runs on.
    if (std::this_thread::get_id() == workerThread_) return false;
    return workerEnded_.wait_for(lock, timeout, [this] { return !workerRunning_; });
}

void TaskQueue::WorkerEnded() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerRunning_ = false;
    }
    workerEnded_.notify_all();
}

}  // namespace detail
}  // namespace Http
