#pragma once
// Owners of libcurl handles.
#include <curl/curl.h>

#include <memory>

namespace Http {
namespace detail {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiCleanup {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct FormFree {
    void operator()(curl_httppost* form) const;  // out of line: curl_formfree is marked deprecated
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;
using FormPost = std::unique_ptr<curl_httppost, FormFree>;
using HeaderList = std::unique_ptr<curl_slist, ListFree>;

// libcurl's process-wide state for this library's own copy of it.
class CurlGlobal {
public:
    CurlGlobal() : code_(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
    ~CurlGlobal() {
        if (code_ == CURLE_OK) curl_global_cleanup();
    }

private:
    CURLcode code_;
};

}  // namespace detail
}  // namespace Http
