#include "Http/Router.h"

#include <chrono>
#include <utility>

#include "TaskQueue.h"

namespace Http {

namespace {

// A GET within its bounds, on a new connection of its own when it may go out only once; nothing
// thrown leaves (see Router::Get).
void RunBoundedGet(Router& router, const URL& url, Action* action, void* userData, const TransferLimits& limits,
                   bool atMostOnce) {
    try {
        Task task(url, action, userData);
        task.Limits(limits);
        task.AtMostOnce(atMostOnce);
        router.Run(std::move(task));
    } catch (...) {
    }
}

}  // namespace

Router* Router::GetInstance() {
    static Router router;
    return &router;
}

Router::Router() = default;

Router::~Router() {
    // Listed actions were made with new and need no destruction beyond Action's own.
    for (Action* action : actions_) {
        if (!action) continue;
        action->~Action();
        ::operator delete(static_cast<void*>(action));
    }
}

// No exception leaves the library: its copy of the C++ runtime cannot unwind into the program's.
void Router::Get(const URL& url, Action* action, void* userData) {
    try {
        Run(Task(url, action, userData));
    } catch (...) {
    }
}

void Router::Get(const URL& url, Action* action, void* userData, const TransferLimits& limits) {
    RunBoundedGet(*this, url, action, userData, limits, false);
}

void Router::GetOnce(const URL& url, Action* action, void* userData, const TransferLimits& limits) {
    RunBoundedGet(*this, url, action, userData, limits, true);
}

void Router::Post(const URL& url, const std::vector<UploadedData>& parts, Action* action, void* userData) {
    try {
        Run(Task(url, parts, action, userData));
    } catch (...) {
    }
}

void Router::Run(Task&& task) {
    try {
        detail::TaskQueue::Instance().Append(std::move(task));
    } catch (...) {
    }
}

std::list<Action*> Router::ActionList() const { return actions_; }

void Router::ActionList(std::list<Action*> actions) { actions_ = std::move(actions); }

bool Router::Shutdown(unsigned int timeoutMs) {
    try {
        return detail::TaskQueue::Instance().StopWorker(std::chrono::milliseconds(timeoutMs));
    } catch (...) {
        return false;
    }
}

}  // namespace Http
