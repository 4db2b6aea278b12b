#pragma once
// The body of a finished transfer with its libcurl result.
#include <curl/curl.h>

#include <cstdint>

#include "Memory.h"

namespace Http {

class NETWORK_API Response : public Memory {
public:
    Response();
    Response(const Response& other);
    Response(Response&& other);
    Response& operator=(const Response&) = delete;
    Response& operator=(Response&&) = delete;

    // Same buffer, size, result code and handle; the announced size is not compared.
    bool operator==(const Response&& other) const;

    // The transfer's libcurl result; CURLE_OK until it has finished.
    CURLcode CurlCode() const;
    void CurlCode(CURLcode code);
    // The easy handle of the transfer. In the completion callback it has already been
    // released: compare it, never use it.
    CURL* Curl() const;
    void Curl(CURL* curl);
    // 0: no size announced yet; > 0: the announced download size; -1: the buffer has been
    // sized from it.
    std::int64_t Dltotal() const;
    void Dltotal(std::int64_t size);

private:
    CURLcode curlCode_;
    CURL* curl_;
    std::int64_t dltotal_;
};

#if defined(__i386__)
static_assert(sizeof(Response) == 32, "Response: Memory, code, handle, 8-aligned 64-bit size");
#endif

}  // namespace Http
