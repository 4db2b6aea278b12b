#pragma once
// A test action that records every callback, with the caller's record copied out of the user
// data, and lets a test wait for a number of completions.
#include <Http/NetWork.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// The user data of a test request. Trivially destructible: the library frees its storage
// without running a destructor.
struct Record {
    int number = 0;
    bool abort = false;  // OnProgress asks to end the transfer
};

struct Completion {
    int number = -1;  // -1: the request carried no record
    std::uint64_t taskId = 0;
    CURLcode code = CURLE_OK;
    long httpStatus = 0;  // 0 when no answer arrived
    std::string body;
    std::int64_t dltotal = 0;
    std::string url;
    std::thread::id thread;
    std::chrono::steady_clock::time_point at;
};

struct ProgressCall {
    int number = -1;
    double totalTime = 0, dltotal = 0, dlnow = 0;
};

class RecordingAction : public Http::Action {
public:
    void OnResponse(Http::Task* task) override;
    int OnProgress(double totalTime, double dltotal, double dlnow, double ultotal, double ulnow,
                   Http::Task* task) override;

    // Runs inside OnResponse before the completion counts for WaitFor (e.g. to queue more).
    std::function<void(Http::Task*)> afterResponse;

    // True when at least `count` completions arrived within the timeout.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::vector<Completion> Completions() const;
    std::vector<ProgressCall> ProgressCalls(int number) const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Completion> completions_;
    std::vector<ProgressCall> progress_;
};

// A new record for one request, handed over to the library.
void* NewRecord(int number, bool abort = false);

// A URL of the web stand-in made of parts: host "localhost:PORT/", the given path.
Http::URL WebUrl(const std::string& path, const Http::URL::AttribMap& attribs = {});
// A whole-text URL of a download from the web stand-in.
Http::URL FileUrl(const std::string& name);
// True when the stand-in's log holds at least `count` requests within five seconds.
bool WaitForLog(const std::string& service, std::size_t count);

}  // namespace nettest
