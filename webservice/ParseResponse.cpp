#include "ParseResponse.h"

#include "JsonRead.h"

bool ParseResponse(Http::Response* response, Json::Value& root, std::wstring& error) {
    if (response->CurlCode() != CURLE_OK) {
        // An HTTP error status came from the service; any other code is the transfer's.
        error = response->CurlCode() == CURLE_HTTP_RETURNED_ERROR ? L"服务器异常" : L"本地网络错误";
        delete response;
        return false;
    }
    const char* body = response->MemoryAddr();
    if (!ParseJson(body, body + response->Size(), root)) {
        error = L"服务器异常";
        delete response;
        return false;
    }
    return true;
}

PostedAnswer::PostedAnswer(Http::Response* posted) {
    if (posted && ParseResponse(posted, root, error)) response.reset(posted);
}

bool PostedAnswer::Success() const { return JsonBool(JsonMember(root, "success")); }

const Json::Value& PostedAnswer::Result() const { return JsonMember(root, "result"); }
