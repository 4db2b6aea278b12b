#include "WinInetPost.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <memory>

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

int WinInetPost(const InetTarget& target, const std::string& headerText, const std::string& body,
                std::string& answer) {
    InternetHandle internet(InternetOpenA("Microsoft Internet Explorer", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!internet) return static_cast<int>(GetLastError());
    InternetHandle connection(InternetConnectA(internet.get(), target.host.c_str(), target.port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return static_cast<int>(GetLastError());
    const DWORD flags = kRequestFlags | (target.secure ? INTERNET_FLAG_SECURE : 0);
    InternetHandle request(HttpOpenRequestA(connection.get(), "POST", target.objectName.c_str(), "HTTP/1.0", nullptr,
                                            nullptr, flags, 0));
    if (!request) return static_cast<int>(GetLastError());
    if (!headerText.empty() &&
        !HttpAddRequestHeadersA(request.get(), headerText.c_str(), static_cast<DWORD>(headerText.size()),
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
        return static_cast<int>(GetLastError());
    }
    if (!HttpSendRequestA(request.get(), nullptr, 0, const_cast<char*>(body.data()), static_cast<DWORD>(body.size()))) {
        return static_cast<int>(GetLastError());
    }
    // Sent: whatever can be read is the answer, also when reading stops part-way.
    char piece[4096];
    for (;;) {
        std::memset(piece, 0, sizeof(piece));
        DWORD read = 0;
        if (!InternetReadFile(request.get(), piece, sizeof(piece) - 1, &read) || read == 0) break;
        piece[read] = '\0';
        answer.append(piece, std::strlen(piece));
    }
    return 0;
}
