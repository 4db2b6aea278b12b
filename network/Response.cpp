/*
 * Adds the transfer's libcurl result, easy handle and announced download size to a body buffer.
 * Transfer fills the buffer, sizes it once from Dltotal, then sets Dltotal to -1.
 */
#include "Http/Response.h"

#include <utility>

namespace Http {

// The result stays CURLE_OK and the announced size 0 until the transfer reports otherwise.
Response::Response() : curlCode_(CURLE_OK), curl_(nullptr), dltotal_(0) {}

Response::Response(const Response& other)
    : Memory(other), curlCode_(other.curlCode_), curl_(other.curl_), dltotal_(other.dltotal_) {}

// Memory's move only nulls the source buffer, so reading other's remaining fields afterwards still
// sees their values.
Response::Response(Response&& other)
    : Memory(std::move(other)), curlCode_(other.curlCode_), curl_(other.curl_), dltotal_(other.dltotal_) {}

bool Response::operator==(const Response&& other) const {
    return Memory::operator==(other) && curlCode_ == other.curlCode_ && curl_ == other.curl_;
}

CURLcode Response::CurlCode() const { return curlCode_; }
void Response::CurlCode(CURLcode code) { curlCode_ = code; }
CURL* Response::Curl() const { return curl_; }
void Response::Curl(CURL* curl) { curl_ = curl; }
std::int64_t Response::Dltotal() const { return dltotal_; }
void Response::Dltotal(std::int64_t size) { dltotal_ = size; }

}  // namespace Http
