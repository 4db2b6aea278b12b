#pragma once
// The blocking HTTPS transport of the OCR client: a GET with query pairs for the access token
// and a POST of a url-encoded form for every recognition. A POST that libcurl cannot complete
// is sent once more through WinINet. The HTTP status is never read: whatever body arrives is
// the answer. Nothing more is sent once OcrMayGoOn says no (OcrStop.h): a transfer under way
// ends then, on either road. The calls of one client keep their connection and TLS session from one to the
// next, so that a run of recognitions makes one handshake.
#include <curl/curl.h>

#include <string>

#include "CurlHandles.h"
#include "ParamMap.h"

class COcrHttpClient {
public:
    bool debug = false;           // CURLOPT_VERBOSE; stays false, the query carries secrets
    int connectTimeoutMs = 10000; // CURLOPT_CONNECTTIMEOUT_MS
    int timeoutMs = 10000;        // CURLOPT_TIMEOUT_MS, the whole transfer
    std::string caBundle;         // PEM file of trusted CAs for libcurl; "" uses the system store

    // Results: 0 or libcurl's code (CURLE_ABORTED_BY_CALLBACK when stopped). A GET has no
    // fallback.
    int Get(std::string url, const ParamMap* query, const ParamMap* headers, std::string& answer) const;
    // Results: 0 when libcurl succeeded or the fallback sent the request; the Windows error code
    // of the fallback step that failed; libcurl's code when the fallback could not be attempted
    // or the client was stopped.
    int Post(std::string url, const ParamMap* query, const std::string& body, const ParamMap* headers,
             std::string& answer) const;
    int PostForm(std::string url, const ParamMap* query, const ParamMap& form, const ParamMap* headers,
                 std::string& answer) const;

private:
    void SetTransferOptions(CURL* curl, std::string& answer) const;

    // The kept connections. libcurl cannot hand one connection cache to transfers running on
    // several threads at once; the client serves one call at a time, as its owner does.
    CurlShare share;
};

// Every pair as escaped key, "=", escaped value and "&", the last one included, in key order.
void EncodeFormParams(const ParamMap& params, std::string& target);
// Joins the encoded pairs to the address with "?", or with "&" when it already holds a "?".
void AppendQuery(const ParamMap& params, std::string& url);
// Adds one "key:value" line per pair; the list handle is replaced by what libcurl returns.
void BuildHeaderList(const ParamMap& headers, curl_slist*& list);
size_t CurlWriteToString(char* piece, size_t size, size_t count, void* answer);
