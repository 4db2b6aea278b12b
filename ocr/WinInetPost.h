#pragma once
// The second road of a recognition POST, through WinINet, for when libcurl cannot complete it.
#include <string>

// Where a POST goes, taken apart from its full address (scheme, host, port, path and query).
struct InetTarget {
    std::string host;
    unsigned short port = 443;
    bool secure = true;        // https: TLS with the certificate and its host name verified
    std::string objectName;    // path with its leading "/", then "?" and the query when there is one
};

// False when the address is not an http or https address with a host.
bool SplitAddress(const std::string& url, InetTarget& target);

// Returns 0 once the request was sent (the answer holds what could be read), otherwise the
// Windows error code of the step that failed. headerText holds "key:value" lines, or nothing.
// Once OcrMayGoOn says no, returns ERROR_INTERNET_OPERATION_CANCELLED at once: the request is
// closed then, and nothing of it is sent again.
int WinInetPost(const InetTarget& target, const std::string& headerText, const std::string& body,
                std::string& answer);
