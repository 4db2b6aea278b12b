#pragma once
// One running transfer of a task: its easy handle, the form of a POST and the state of the
// write and progress callbacks.
#include <curl/curl.h>

#include <cstddef>

#include "CurlHandles.h"
#include "Http/Task.h"

namespace Http {
namespace detail {

class Transfer {
public:
    explicit Transfer(Task& task);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // Takes the handle out of the multi handle first when it was added.
    ~Transfer();

    // Builds the easy handle and adds it to the multi handle; the error when that failed.
    CURLcode Start(CURLM* multi);

    Task& GetTask() const { return task_; }
    CURL* Handle() const { return easy_.get(); }
    std::size_t Capacity() const { return capacity_; }

    // libcurl's write and transfer-information callbacks; the user pointer is the transfer.
    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* user);
    static int ProgressCallback(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                curl_off_t ulnow);

private:
    CURLcode BuildForm();
    std::size_t Write(const char* data, std::size_t length);
    int Progress(curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);

    Task& task_;
    CURLM* multi_ = nullptr;  // set once the handle was added
    FormPost form_;
    HeaderList headers_;
    EasyHandle easy_;
    std::size_t capacity_ = 1;  // a new task's body buffer holds one byte
    // The throttle of progress calls belongs to the transfer, not to the action, so that one
    // long transfer does not silence every later one.
    double lastProgressTime_ = 0.0;
};

}  // namespace detail
}  // namespace Http
