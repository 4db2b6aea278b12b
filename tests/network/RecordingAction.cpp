#include "RecordingAction.h"

#include "StandinControl.h"

namespace nettest {

void RecordingAction::OnResponse(Http::Task* task) {
    Completion completion;
    const auto* record = static_cast<const Record*>(task->UserData());
    // A request queued with null user data is recorded as number -1.
    completion.number = record ? record->number : -1;
    completion.taskId = task->Id();
    completion.code = task->CurlCode();
    completion.httpStatus = task->HttpStatus();
    completion.body.assign(task->MemoryAddr(), task->Size());
    completion.dltotal = task->Dltotal();
    completion.url = task->Url().ToString();
    completion.thread = std::this_thread::get_id();
    completion.at = std::chrono::steady_clock::now();
    // Runs before the mutex is taken, so the hook may itself call Completions, WaitFor or queue
    // requests without deadlocking.
    if (afterResponse) afterResponse(task);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        completions_.push_back(completion);
    }
    // Wakes after the lock is released, so waiters can take the mutex at once.
    changed_.notify_all();
}

int RecordingAction::OnProgress(double totalTime, double dltotal, double dlnow, double, double,
                                Http::Task* task) {
    const auto* record = static_cast<const Record*>(task->UserData());
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.push_back({record ? record->number : -1, totalTime, dltotal, dlnow});
    // A nonzero return is what ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    return record && record->abort ? 1 : 0;
}

bool RecordingAction::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked under the lock, so spurious wakeups are harmless; false means the
    // timeout passed with fewer completions.
    return changed_.wait_for(lock, timeout, [&] { return completions_.size() >= count; });
}

std::vector<Completion> RecordingAction::Completions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completions_;
}

std::vector<ProgressCall> RecordingAction::ProgressCalls(int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ProgressCall> calls;
    for (const ProgressCall& call : progress_)
        if (call.number == number) calls.push_back(call);
    return calls;
}

void* NewRecord(int number, bool abort) {
    Record* record = new Record;
    record->number = number;
    record->abort = abort;
    return record;
}

Http::URL WebUrl(const std::string& path, const Http::URL::AttribMap& attribs) {
    return Http::URL(standin::WebHost() + "/", path, attribs);
}

Http::URL FileUrl(const std::string& name) { return Http::URL("http://" + standin::WebHost() + "/files/" + name); }

bool WaitForLog(const std::string& service, std::size_t count) {
    // 100 tries 50 ms apart make the five-second bound.
    for (int i = 0; i < 100; ++i) {
        if (standin::Log(service).size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace nettest
