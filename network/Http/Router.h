#pragma once
// The entry point of NetWork: requests are queued here and run by one worker thread; every
// result arrives through the request's action on that thread.
//
// User data: the record passed to Get or Post belongs to the library from the call on. Allocate
// it with plain `new` (a type without extended alignment; never new[]); never free it yourself.
// The library frees its storage with ::operator delete right after OnResponse has returned (or,
// for a request that never completed, when the library unloads) without running any
// destructor, so OnResponse must end what the record owns, e.g. by calling its destructor as
// its last step. Program and library share the C runtime's heap (msvcrt), which makes the
// program's new and the library's delete one allocator.
#include <list>
#include <vector>

#include "Action.h"
#include "Task.h"
#include "TransferLimits.h"
#include "UploadedData.h"
#include "Url.h"

namespace Http {

class NETWORK_API Router {
public:
    // The one router of the process, made on first use.
    static Router* GetInstance();

    // Queue a GET or a multipart POST and return at once. The action must not be null and
    // must outlive the request.
    void Get(const URL& url, Action* action, void* userData);
    // The same within the given bounds; a transfer past one of them completes with
    // CURLE_OPERATION_TIMEDOUT.
    void Get(const URL& url, Action* action, void* userData, const TransferLimits& limits);
    // The same, sent at most once: on a new connection of its own. On a kept connection that the
    // server closes before a byte of the answer, libcurl sends a request again on a fresh one by
    // itself; for a request whose effect at the server is more than its answer, that is a second
    // effect. Such a request completes with the failure instead.
    void GetOnce(const URL& url, Action* action, void* userData, const TransferLimits& limits);
    void Post(const URL& url, const std::vector<UploadedData>& parts, Action* action, void* userData);
    void Run(Task&& task);

    std::list<Action*> ActionList() const;
    // The router owns the listed actions and frees them when it is destroyed, as plain
    // Http::Action objects: list only actions made with new whose class needs no destruction.
    void ActionList(std::list<Action*> actions);

    // Stops the worker for shutdown: running transfers end at once, also one that libcurl was
    // about to send again, and are dropped without callbacks; no callback comes after a true
    // result. Waits at most timeoutMs; false when the worker has not stopped in that time (or
    // when called from a callback). Call it before curl_global_cleanup. Requests queued before
    // or after it are never started.
    static bool Shutdown(unsigned int timeoutMs);

    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;
    ~Router();

private:
    Router();

    std::list<Action*> actions_;
};

}  // namespace Http
