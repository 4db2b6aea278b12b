#include "OcrHttpClient.h"

#include <new>

#include "OcrStop.h"
#include "WinInetPost.h"

namespace {

// Bytes that travel unescaped: A-Z, a-z, 0-9, "-", ".", "_", "~" (the unreserved characters).
struct UnreservedTable {
    bool keep[256] = {};
    UnreservedTable() {
        for (int c = 0; c < 256; ++c) {
            keep[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
        }
    }
};
const UnreservedTable kUnreserved;

// Writes what curl_escape writes (every other byte as "%" and two upper-case hexadecimal
// digits), in one pass into room sized beforehand: a picture's base64 text runs to megabytes.
void AppendEscaped(const std::string& text, std::string& target) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t escaped = 0;
    for (unsigned char c : text) escaped += kUnreserved.keep[c] ? 0 : 1;
    const size_t start = target.size();
    target.resize(start + text.size() + 2 * escaped);
    char* out = &target[start];
    for (unsigned char c : text) {
        if (kUnreserved.keep[c]) {
            *out++ = static_cast<char>(c);
        } else {
            *out++ = '%';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        }
    }
}

}  // namespace

void EncodeFormParams(const ParamMap& params, std::string& target) {
    target.clear();
    for (const auto& pair : params) {
        AppendEscaped(pair.first, target);
        target.push_back('=');
        AppendEscaped(pair.second, target);
        target.push_back('&');
    }
}

void AppendQuery(const ParamMap& params, std::string& url) {
    if (params.empty()) return;
    std::string encoded;
    EncodeFormParams(params, encoded);
    url.append(url.find('?') == std::string::npos ? "?" : "&").append(encoded);
}

void BuildHeaderList(const ParamMap& headers, curl_slist*& list) {
    for (const auto& pair : headers) {
        const std::string line = pair.first + ":" + pair.second;
        curl_slist* extended = curl_slist_append(list, line.c_str());
        if (!extended) throw std::bad_alloc();
        list = extended;
    }
}

size_t CurlWriteToString(char* piece, size_t size, size_t count, void* answer) {
    // No exception may cross into libcurl: a piece that cannot be stored aborts the transfer.
    try {
        static_cast<std::string*>(answer)->append(piece, size * count);
        return size * count;
    } catch (...) {
        return 0;
    }
}

namespace {

// Called by libcurl while a transfer runs, also while it waits for an answer or connects anew
// for a retry of its own: a stop ends the transfer there, so nothing is sent after it.
int EndTransferOnStop(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A C boundary: no exception may reach libcurl.
    try {
        return OcrMayGoOn() ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

CurlList MakeHeaderList(const ParamMap* headers) {
    curl_slist* list = nullptr;
    if (headers) {
        try {
            BuildHeaderList(*headers, list);
        } catch (...) {
            curl_slist_free_all(list);
            throw;
        }
    }
    return CurlList(list);
}

std::string HeaderText(const ParamMap* headers) {
    std::string text;
    if (!headers) return text;
    for (const auto& pair : *headers) {
        if (!text.empty()) text.append("\r\n");
        text.append(pair.first).append(":").append(pair.second);
    }
    return text;
}

}  // namespace

void COcrHttpClient::SetTransferOptions(CURL* curl, std::string& answer) const {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlWriteToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // The query carries the client secret or the access token: the peer must be the service.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_VERBOSE, debug ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, EndTransferOnStop);
    if (share.get()) curl_easy_setopt(curl, CURLOPT_SHARE, share.get());
}

int COcrHttpClient::Get(std::string url, const ParamMap* query, const ParamMap* headers, std::string& answer) const {
    try {
        if (!OcrMayGoOn()) return CURLE_ABORTED_BY_CALLBACK;
        CurlEasy curl(curl_easy_init());
        if (!curl) return CURLE_FAILED_INIT;
        CurlList list = MakeHeaderList(headers);
        if (query) AppendQuery(*query, url);
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
        SetTransferOptions(curl.get(), answer);
        return curl_easy_perform(curl.get());
    } catch (const std::bad_alloc&) {
        return CURLE_OUT_OF_MEMORY;
    }
}

int COcrHttpClient::Post(std::string url, const ParamMap* query, const std::string& body, const ParamMap* headers,
                         std::string& answer) const {
    if (!OcrMayGoOn()) return CURLE_ABORTED_BY_CALLBACK;
    const size_t answerStart = answer.size();
    int curlCode = CURLE_OK;
    try {
        CurlEasy curl(curl_easy_init());
        if (!curl) {
            curlCode = CURLE_FAILED_INIT;
        } else {
            CurlList list = MakeHeaderList(headers);
            if (query) AppendQuery(*query, url);
            curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
            curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
            curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            SetTransferOptions(curl.get(), answer);
            curlCode = curl_easy_perform(curl.get());
        }
    } catch (const std::bad_alloc&) {
        return CURLE_OUT_OF_MEMORY;
    }
    if (curlCode == CURLE_OK) return 0;
    if (!OcrMayGoOn()) return curlCode;

    // Second road. A part of an answer that libcurl left is dropped, so that the fallback's
    // answer is read as one document of its own.
    answer.resize(answerStart);
    try {
        InetTarget target;
        if (!SplitAddress(url, target)) return curlCode;
        const int code = WinInetPost(target, HeaderText(headers), body, answer);
        return code != 0 && !OcrMayGoOn() ? CURLE_ABORTED_BY_CALLBACK : code;
    } catch (const std::bad_alloc&) {
        return curlCode;
    }
}

int COcrHttpClient::PostForm(std::string url, const ParamMap* query, const ParamMap& form, const ParamMap* headers,
                             std::string& answer) const {
    std::string body;
    try {
        EncodeFormParams(form, body);
    } catch (const std::bad_alloc&) {
        return CURLE_OUT_OF_MEMORY;
    }
    return Post(std::move(url), query, body, headers, answer);
}
