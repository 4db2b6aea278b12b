#include "WinInetPost.h"

#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "OcrStop.h"

namespace {

struct InternetCloser {
    void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// Reload, keep-alive, no redirects, no cookies, no authentication prompts, restricted zone,
// cache on net failure, no UI. The certificate and its host name are checked (no
// INTERNET_FLAG_IGNORE_CERT_CN_INVALID): the query carries the access token.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                INTERNET_FLAG_READ_PREFETCH | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH |
                                INTERNET_FLAG_RESTRICTED_ZONE | INTERNET_FLAG_CACHE_IF_NET_FAIL |
                                INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP | INTERNET_FLAG_NO_UI;
static_assert((kRequestFlags | INTERNET_FLAG_SECURE) == 0x80FF8200, "request flags of an https fallback");

bool ParsePort(const std::string& text, unsigned short& port) {
    if (text.empty() || text.size() > 5) return false;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<unsigned short>(value);
    return true;
}

}  // namespace

bool SplitAddress(const std::string& url, InetTarget& target) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    InetTarget parsed;
    if (scheme == "https") {
        parsed.secure = true;
        parsed.port = INTERNET_DEFAULT_HTTPS_PORT;
    } else if (scheme == "http") {
        parsed.secure = false;
        parsed.port = INTERNET_DEFAULT_HTTP_PORT;
    } else {
        return false;
    }
    const size_t hostStart = schemeEnd + 3;
    const size_t authorityEnd = url.find_first_of("/?", hostStart);
    const std::string authority = url.substr(hostStart, authorityEnd - hostStart);
    const size_t colon = authority.rfind(':');
    parsed.host = authority.substr(0, colon);
    if (colon != std::string::npos && !ParsePort(authority.substr(colon + 1), parsed.port)) return false;
    if (parsed.host.empty()) return false;
    if (authorityEnd == std::string::npos) {
        parsed.objectName = "/";
    } else {
        parsed.objectName = url.substr(authorityEnd);
        if (parsed.objectName[0] == '?') parsed.objectName.insert(0, "/");
    }
    target = parsed;
    return true;
}

namespace {

// The request of a call under way, closed once: by the call when it ends, or by a stop on the
// waiting thread. On Windows that close ends a send or read that is pending on it.
class RequestCloser {
public:
    // False when the stop came first: the request is closed at once and must not be sent.
    bool Take(InternetHandle request) {
        std::lock_guard<std::mutex> guard(lock_);
        if (closed_) return false;
        held_ = std::move(request);
        return true;
    }
    void Close() {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
        held_.reset();
    }

private:
    std::mutex lock_;
    InternetHandle held_;
    bool closed_ = false;
};

// One fallback POST, shared by the thread that makes it and the caller that waits for it: a
// stopped caller leaves at once, and the call ends in the background with what it owns.
struct InetCall {
    InetTarget target;
    std::string headerText;
    std::string body;
    RequestCloser request;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;  // code and answer are the call's result
    int code = 0;
    std::string answer;
};

int SendAndRead(HINTERNET request, const std::string& body, std::string& answer) {
    if (!HttpSendRequestA(request, nullptr, 0, const_cast<char*>(body.data()), static_cast<DWORD>(body.size()))) {
        return static_cast<int>(GetLastError());
    }
    // Sent: whatever can be read is the answer, also when reading stops part-way.
    char piece[4096];
    for (;;) {
        std::memset(piece, 0, sizeof(piece));
        DWORD read = 0;
        if (!InternetReadFile(request, piece, sizeof(piece) - 1, &read) || read == 0) break;
        piece[read] = '\0';
        answer.append(piece, std::strlen(piece));
    }
    return 0;
}

int Post(InetCall& call) {
    // WinINet sends a request once more, unasked, when a kept connection that it reused dies
    // before the answer, also long after a stop. Kept connections of earlier calls are dropped,
    // so that this one goes out once, on a fresh connection.
    InternetSetOptionA(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
    InternetHandle internet(InternetOpenA("Microsoft Internet Explorer", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!internet) return static_cast<int>(GetLastError());
    const InetTarget& target = call.target;
    InternetHandle connection(InternetConnectA(internet.get(), target.host.c_str(), target.port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return static_cast<int>(GetLastError());
    const DWORD flags = kRequestFlags | (target.secure ? INTERNET_FLAG_SECURE : 0);
    InternetHandle request(HttpOpenRequestA(connection.get(), "POST", target.objectName.c_str(), "HTTP/1.0", nullptr,
                                            nullptr, flags, 0));
    if (!request) return static_cast<int>(GetLastError());
    if (!call.headerText.empty() &&
        !HttpAddRequestHeadersA(request.get(), call.headerText.c_str(), static_cast<DWORD>(call.headerText.size()),
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
        return static_cast<int>(GetLastError());
    }
    const HINTERNET sent = request.get();
    if (!call.request.Take(std::move(request))) return ERROR_INTERNET_OPERATION_CANCELLED;
    const int code = SendAndRead(sent, call.body, call.answer);
    call.request.Close();
    return code;
}

void RunCall(InetCall& call) {
    // A thread entry: nothing may leave it.
    int code;
    try {
        code = Post(call);
    } catch (...) {
        code = ERROR_NOT_ENOUGH_MEMORY;
    }
    {
        std::lock_guard<std::mutex> guard(call.lock);
        call.code = code;
        call.done = true;
    }
    call.ended.notify_all();
}

}  // namespace

int WinInetPost(const InetTarget& target, const std::string& headerText, const std::string& body,
                std::string& answer) {
    std::shared_ptr<InetCall> call;
    try {
        call = std::make_shared<InetCall>();
        call->target = target;
        call->headerText = headerText;
        call->body = body;
        std::thread([call] { RunCall(*call); }).detach();
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    std::unique_lock<std::mutex> guard(call->lock);
    while (!call->ended.wait_for(guard, std::chrono::milliseconds(50), [&] { return call->done; })) {
        guard.unlock();
        const bool goOn = OcrMayGoOn();
        guard.lock();
        if (!goOn && !call->done) {
            call->request.Close();
            return ERROR_INTERNET_OPERATION_CANCELLED;
        }
    }
    answer.append(call->answer);
    return call->code;
}
