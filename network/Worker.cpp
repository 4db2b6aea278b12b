#include "Worker.h"

#include <curl/curl.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "CurlHandles.h"
#include "TaskQueue.h"
#include "Transfer.h"

namespace Http {
namespace detail {
namespace {

constexpr int kBatchSize = 9;
constexpr long kMaxConnections = 9;
constexpr long kIdlePollMs = 100;
// After a failed wait: long enough not to spin on a lasting failure, short for the transfers.
constexpr DWORD kFailedWaitPauseMs = 50;

std::string WinsockErrorText(int error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length ? std::string(text, length) : std::string("unknown error");
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

void Complete(Task& task, CURLcode code) {
    task.CurlCode(code);
    try {
        task.Callbacks()->OnResponse(&task);
    } catch (...) {
        // The action's failure ends with its own callback; the task is still removed.
    }
    TaskQueue::Instance().Remove(task.Id());
}

class Worker {
public:
    explicit Worker(CURLM* multi) : multi_(multi) {}

    void Run() {
        TaskQueue& queue = TaskQueue::Instance();
        while (queue.WaitForPending(std::chrono::milliseconds(kIdlePollMs))) {
            int running = -1;  // so that the loop below runs at least once
            for (int started = 0; started < kBatchSize && StartNext(); ++started) {
            }
            while (running != 0) {
                if (queue.StopRequested()) return;
                curl_multi_perform(multi_, &running);
                if (running != 0) Wait();
                // A stop that came meanwhile: no callback, no new transfer (what libcurl was
                // in the middle of has ended in the progress callback).
                if (queue.StopRequested()) return;
                CompleteFinished();
                if (StartNext()) ++running;
            }
        }
    }

private:
    // Starts the first pending task; false when none is pending. A task whose transfer
    // cannot be set up completes at once with the error.
    bool StartNext() {
        Task* task = TaskQueue::Instance().StartFirstPending();
        if (!task) return false;
        auto transfer = std::make_unique<Transfer>(*task);
        CURLcode code = transfer->Start(multi_);
        if (code != CURLE_OK) {
            transfer.reset();
            Complete(*task, code);
            return true;
        }
        CURL* handle = transfer->Handle();
        running_[handle] = std::move(transfer);
        return true;
    }

    // Waits for libcurl's descriptors. A wait that fails is written to stderr and followed by
    // a short pause; the loop then goes on, and libcurl itself ends a transfer whose socket
    // has broken, so that one broken transfer cannot stop every other one.
    void Wait() {
        fd_set readSet, writeSet, errorSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&errorSet);
        int highest = -1;
        CURLMcode code = curl_multi_fdset(multi_, &readSet, &writeSet, &errorSet, &highest);
        long timeoutMs = -1;
        if (code == CURLM_OK) code = curl_multi_timeout(multi_, &timeoutMs);
        if (code != CURLM_OK) {
            std::fprintf(stderr, "%s\n", curl_multi_strerror(code));
            Sleep(kFailedWaitPauseMs);
            return;
        }
        // Also bounds how long a stop request waits to be seen.
        if (timeoutMs < 0 || timeoutMs > kIdlePollMs) timeoutMs = kIdlePollMs;
        if (highest == -1) {
            Sleep(static_cast<DWORD>(timeoutMs));
            return;
        }
        timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        if (select(highest + 1, &readSet, &writeSet, &errorSet, &wait) == SOCKET_ERROR) {
            int error = WSAGetLastError();
            std::fprintf(stderr, "E: select(%i,,,,%li): %i: %s\n", highest + 1, timeoutMs, error,
                         WinsockErrorText(error).c_str());
            Sleep(kFailedWaitPauseMs);
        }
    }

    void CompleteFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* handle = message->easy_handle;
            CURLcode result = message->data.result;
            auto found = running_.find(handle);
            if (found == running_.end()) continue;
            Task& task = found->second->GetTask();
            long status = 0;
            if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) task.HttpStatus(status);
            running_.erase(found);  // removes and releases the handle, the form and its headers
            Complete(task, result);
        }
    }

    CURLM* multi_;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running_;
};

}  // namespace

void WorkerMain() noexcept {
    try {
        CurlGlobal global;
        MultiHandle multi(curl_multi_init());
        if (multi) {
            curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, kMaxConnections);
            // The worker's transfers leave the multi handle before it is cleaned up.
            Worker(multi.get()).Run();
        }
    } catch (...) {
        // Out of memory inside the loop: the worker ends.
    }
    TaskQueue::Instance().WorkerEnded();
}

}  // namespace detail
}  // namespace Http
