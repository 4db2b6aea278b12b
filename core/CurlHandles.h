#pragma once
// Owners of libcurl's easy handles, header lists, escaped strings and share handles.
#include <curl/curl.h>
#include <windows.h>

#include <memory>

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlFreeDeleter {
    void operator()(char* text) const { curl_free(text); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;
using CurlText = std::unique_ptr<char, CurlFreeDeleter>;

// A share handle that keeps connections, TLS sessions and resolved names from one easy handle's
// transfer to the next, with one lock per kind of data so that easy handles on several threads
// may use it. It holds a reference on libcurl's global state as long as it lives: closing the
// kept TLS connections needs what curl_global_cleanup unloads. get() is null when libcurl could
// not make the share; easy handles then simply work on their own.
class CurlShare {
public:
    CurlShare() : global_(curl_global_init(CURL_GLOBAL_DEFAULT)) {
        for (SRWLOCK& lock : locks_) InitializeSRWLock(&lock);
        if (global_ != CURLE_OK) return;
        CURLSH* share = curl_share_init();
        if (!share) return;
        bool ready = curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &CurlShare::Lock) == CURLSHE_OK &&
                     curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock) == CURLSHE_OK &&
                     curl_share_setopt(share, CURLSHOPT_USERDATA, this) == CURLSHE_OK;
        for (long data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
            ready = ready && curl_share_setopt(share, CURLSHOPT_SHARE, data) == CURLSHE_OK;
        }
        if (ready) {
            share_ = share;
        } else {
            curl_share_cleanup(share);
        }
    }
    // The lock callbacks are handed this object's address.
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;
    // No easy handle may still use the share: the kept connections are closed here.
    ~CurlShare() {
        if (share_) curl_share_cleanup(share_);
        if (global_ == CURLE_OK) curl_global_cleanup();
    }

    CURLSH* get() const { return share_; }

private:
    // Called by libcurl: nothing may throw. A slim lock cannot fail.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* owner) noexcept {
        if (data >= 0 && data < CURL_LOCK_DATA_LAST) AcquireSRWLockExclusive(&static_cast<CurlShare*>(owner)->locks_[data]);
    }
    static void Unlock(CURL*, curl_lock_data data, void* owner) noexcept {
        if (data >= 0 && data < CURL_LOCK_DATA_LAST) ReleaseSRWLockExclusive(&static_cast<CurlShare*>(owner)->locks_[data]);
    }

    CURLcode global_;
    SRWLOCK locks_[CURL_LOCK_DATA_LAST];
    CURLSH* share_ = nullptr;
};
